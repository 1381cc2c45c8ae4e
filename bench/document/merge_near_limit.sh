#!/usr/bin/env bash
# Times `lgbtool merge` on a generated original and destination beside the
# plain physical job it cannot do without: reading both files, writing the
# destination's bytes and syncing them. Prints the time ratio and the merge's
# peak memory against the two files' combined size.
#   bench/document/merge_near_limit.sh [BUILD_DIR] [ITEMS]   (defaults: build 1000000)
# Needs hyperfine and GNU time (Debian packages hyperfine and time).
set -euo pipefail

build=${1:-build}
items=${2:-1000000}
# The files stay on the disk the output goes to, not in a memory file system.
BENCH_TMPDIR=${BENCH_TMPDIR:-$PWD}
source "$(dirname "$0")/bench-setup.sh" "$build" hyperfine /usr/bin/time
"$generator" "$items" "$work/orig.lgb" "$work/dest.lgb"
plain="cat '$work/orig.lgb' >/dev/null; cat '$work/dest.lgb' > '$work/plain.out'; sync '$work/plain.out'"
merge="'$tool' merge '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.lgb'"

hyperfine --warmup 2 --runs "${RUNS:-10}" --export-json "$work/times.json" \
    -n plain "$plain" -n merge "$merge"
# The merge of a generated pair writes the destination's bytes again.
cmp "$work/out.lgb" "$work/dest.lgb"

peak_kb() { /usr/bin/time -f %M -o "$work/rss" bash -c "$1" && cat "$work/rss"; }
python3 - "$work" "$(peak_kb "$plain")" "$(peak_kb "$merge")" <<'PY'
import json, os, sys
work, plain_kb, merge_kb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
times = {r["command"]: r for r in json.load(open(f"{work}/times.json"))["results"]}
ratio = times["merge"]["mean"] / times["plain"]["mean"]
files = os.path.getsize(f"{work}/orig.lgb") + os.path.getsize(f"{work}/dest.lgb")
peak = merge_kb * 1024
print(f"plain {times['plain']['mean'] * 1000:8.1f} ms  peak {plain_kb / 1024:6.1f} MiB")
print(f"merge {times['merge']['mean'] * 1000:8.1f} ms  = {ratio:.2f} x plain (goal: at most 3)")
print(f"peak  {peak / 1e6:8.1f} MB  = {peak / files:.2f} x the files' {files / 1e6:.1f} MB (goal: at most 1.5)")
PY
