#!/usr/bin/env bash
# Times `lgbtool export-xliff` (1.2 and 2.0) beside `lgbtool export-po` of the
# same generated pair, and `lgbtool import-xliff` beside `xmllint --stream
# --noout` reading the same XLIFF file, in one hyperfine run, and prints the
# ratios.
#   bench/document/xliff_vs_po.sh [BUILD_DIR] [ITEMS] [RUNS]   (defaults: build 1000000 5)
set -euo pipefail

build=${1:-build}
items=${2:-1000000}
runs=${3:-5}
source "$(dirname "$0")/bench-setup.sh" "$build" hyperfine xmllint
"$generator" "$items" "$work/orig.lgb" "$work/dest.lgb"
# The files that the imports and xmllint read.
for version in 1.2 2.0; do
    "$tool" export-xliff "$work/orig.lgb" "$work/dest.lgb" -o "$work/in-$version.xlf" \
        --codepage 1252 --xliff "$version"
done
"$tool" merge "$work/orig.lgb" "$work/dest.lgb" -o "$work/merged.lgb"

import() { # VERSION
    echo "'$tool' import-xliff '$work/orig.lgb' '$work/in-$1.xlf' -o '$work/in-$1.lgb' --header-from '$work/dest.lgb' --codepage 1252"
}
hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n export-po "'$tool' export-po '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.po' --codepage 1252" \
    -n export-xliff-1.2 "'$tool' export-xliff '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.xlf' --codepage 1252" \
    -n export-xliff-2.0 "'$tool' export-xliff '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.xlf' --codepage 1252 --xliff 2.0" \
    -n xmllint-1.2 "xmllint --stream --noout '$work/in-1.2.xlf'" \
    -n import-xliff-1.2 "$(import 1.2)" \
    -n xmllint-2.0 "xmllint --stream --noout '$work/in-2.0.xlf'" \
    -n import-xliff-2.0 "$(import 2.0)"

for version in 1.2 2.0; do
    cmp -s "$work/in-$version.lgb" "$work/merged.lgb" ||
        { echo "import-xliff $version differs from merge" >&2; exit 1; }
done

python3 - "$work" "$items" <<'PY'
import json, os, sys
work, items = sys.argv[1], int(sys.argv[2])
times = {r["command"]: r for r in json.load(open(f"{work}/times.json"))["results"]}
def line(name, note=""):
    t = times[name]
    print(f"{name:17} {t['mean'] * 1000:9.1f} ms wall  {t['user'] * 1000:9.1f} ms user  {note}")
def ratio(name, base):
    wall = times[name]["mean"] / times[base]["mean"]
    user = times[name]["user"] / times[base]["user"]
    return f"= {wall:.1f} x {base} (user {user:.1f} x; goal: at most 3)"
print(f"{items} items, XLIFF 1.2 {os.path.getsize(f'{work}/in-1.2.xlf') / 1e6:.1f} MB, "
      f"2.0 {os.path.getsize(f'{work}/in-2.0.xlf') / 1e6:.1f} MB, "
      f"PO {os.path.getsize(f'{work}/out.po') / 1e6:.1f} MB")
line("export-po")
for version in ("1.2", "2.0"):
    line(f"export-xliff-{version}", ratio(f"export-xliff-{version}", "export-po"))
for version in ("1.2", "2.0"):
    line(f"xmllint-{version}")
    line(f"import-xliff-{version}", ratio(f"import-xliff-{version}", f"xmllint-{version}"))
PY
