#!/usr/bin/env bash
# Times `lgbtool merge` on a generated original and destination beside `cat`
# of the same two files, in one hyperfine run, and prints the ratio and the
# merge's peak memory against the files' combined size.
#   bench/document/merge_vs_cat.sh [BUILD_DIR] [ITEMS]   (defaults: build 1000000)
set -euo pipefail

build=${1:-build}
items=${2:-1000000}
source "$(dirname "$0")/bench-setup.sh" "$build" hyperfine
"$generator" "$items" "$work/orig.lgb" "$work/dest.lgb"

hyperfine --warmup 2 --runs 10 --export-json "$work/times.json" \
    -n cat "cat '$work/orig.lgb' '$work/dest.lgb' > '$work/cat.out'" \
    -n merge "'$tool' merge '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.lgb'"

python3 - "$work" "$tool" <<'PY'
import json, os, resource, subprocess, sys
work, tool = sys.argv[1], sys.argv[2]
times = {r["command"]: r for r in json.load(open(f"{work}/times.json"))["results"]}
ratio = times["merge"]["mean"] / times["cat"]["mean"]
subprocess.run([tool, "merge", f"{work}/orig.lgb", f"{work}/dest.lgb", "-o", f"{work}/out.lgb"],
               check=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
files = os.path.getsize(f"{work}/orig.lgb") + os.path.getsize(f"{work}/dest.lgb")
print(f"cat   {times['cat']['mean'] * 1000:8.1f} ms")
print(f"merge {times['merge']['mean'] * 1000:8.1f} ms  = {ratio:.1f} x cat (goal: at most 5)")
print(f"peak  {peak / 1e6:8.1f} MB  = {peak / files:.2f} x the files' {files / 1e6:.1f} MB (goal: at most 3)")
PY
