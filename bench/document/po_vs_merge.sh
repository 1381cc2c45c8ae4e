#!/usr/bin/env bash
# Times `lgbtool export-po` and `lgbtool import-po` beside `lgbtool merge` of
# the same generated pair, in one hyperfine run, and `msgmerge` on the same PO
# entries (the exported file against a template of its entries without
# translations), and prints the ratios.
#   bench/document/po_vs_merge.sh [BUILD_DIR] [ITEMS] [RUNS]   (defaults: build 1000000 5)
set -euo pipefail

build=${1:-build}
items=${2:-1000000}
runs=${3:-5}
source "$(dirname "$0")/bench-setup.sh" "$build" hyperfine msgmerge
"$generator" "$items" "$work/orig.lgb" "$work/dest.lgb"
# The PO file that import-po and msgmerge read, and the template for msgmerge:
# the same entries with every translation emptied (the header keeps its own).
"$tool" export-po "$work/orig.lgb" "$work/dest.lgb" -o "$work/in.po" --codepage 1252
sed 's/^msgstr ".*"$/msgstr ""/' "$work/in.po" >"$work/in.pot"

hyperfine --warmup 1 --runs "$runs" --export-json "$work/lgbtool.json" \
    -n merge "'$tool' merge '$work/orig.lgb' '$work/dest.lgb' -o '$work/merged.lgb'" \
    -n export-po "'$tool' export-po '$work/orig.lgb' '$work/dest.lgb' -o '$work/out.po' --codepage 1252" \
    -n import-po "'$tool' import-po '$work/orig.lgb' '$work/in.po' -o '$work/in.lgb' --header-from '$work/dest.lgb' --codepage 1252"
# msgmerge takes far longer; fewer runs keep the benchmark bearable.
hyperfine --runs 2 --export-json "$work/msgmerge.json" \
    -n msgmerge "msgmerge --quiet '$work/in.po' '$work/in.pot' -o '$work/merged.po'"

cmp -s "$work/in.lgb" "$work/merged.lgb" || { echo "import-po differs from merge" >&2; exit 1; }

python3 - "$work" "$items" <<'PY'
import json, os, sys
work, items = sys.argv[1], int(sys.argv[2])
times = {}
for name in ("lgbtool", "msgmerge"):
    for result in json.load(open(f"{work}/{name}.json"))["results"]:
        times[result["command"]] = result
def line(name, note=""):
    t = times[name]
    print(f"{name:10} {t['mean'] * 1000:9.1f} ms wall  {t['user'] * 1000:9.1f} ms user  {note}")
merge = times["merge"]["mean"]
print(f"{items} items, PO file {os.path.getsize(f'{work}/in.po') / 1e6:.1f} MB")
line("merge")
for name in ("export-po", "import-po"):
    ratio = times[name]["mean"] / merge
    ahead = times["msgmerge"]["mean"] / times[name]["mean"]
    line(name, f"= {ratio:.1f} x merge (goal: at most 3), msgmerge takes {ahead:.1f} x as long")
line("msgmerge")
PY
