#!/usr/bin/env bash
# Times `lgbtool update` against `lgbtool merge` of the same old pair on
# generated files (1% renamed keys, 1% changed sources, 1% renamed keys with
# similar sources), with the peak memory of each; then, on a smaller set,
# against `msgmerge` (package gettext) on the same entries written as PO.
#   bench/document/update_vs_merge.sh [BUILD_DIR] [ITEMS] [PO_ITEMS]
#   (defaults: build 1000000 100000; msgmerge takes minutes beyond 100,000)
set -euo pipefail

build=${1:-build}
items=${2:-1000000}
po_items=${3:-100000}
source "$(dirname "$0")/bench-setup.sh" "$build" hyperfine msgmerge python3

# The peak resident memory of one run of a command, in bytes. Exit status 3
# is lgbtool's "done, with messages": the update reports the dropped items.
peak_memory() {
    python3 -c 'import resource, subprocess, sys
if subprocess.run(sys.argv[1:], stderr=subprocess.DEVNULL).returncode not in (0, 3):
    sys.exit("failed: " + " ".join(sys.argv[1:]))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024)' "$@"
}

# The mean wall and CPU (user and system) seconds of a command in a hyperfine export.
mean_seconds() {
    python3 -c 'import json, sys
r = next(r for r in json.load(open(sys.argv[1]))["results"] if r["command"] == sys.argv[2])
print(r["mean"], r["user"] + r["system"])' "$@"
}

echo "== lgbtool update against lgbtool merge, $items items =="
"$generator" "$items" "$work/old.lgb" "$work/dest.lgb" "$work/new.lgb"
merge=("$tool" merge "$work/old.lgb" "$work/dest.lgb" -o "$work/merged.lgb")
update=("$tool" update "$work/new.lgb" "$work/old.lgb" "$work/dest.lgb" -o "$work/updated.lgb"
        --codepage 1252)
hyperfine --warmup 1 --runs 5 --export-json "$work/merge.json" \
    -n merge "${merge[*]@Q} 2>/dev/null" -n update "${update[*]@Q} 2>/dev/null || test \$? = 3"
{ "${update[@]}" 2>&1 || test $? = 3; } | tail -n 1
read -r merge_time merge_cpu < <(mean_seconds "$work/merge.json" merge)
read -r update_time update_cpu < <(mean_seconds "$work/merge.json" update)
merge_peak=$(peak_memory "${merge[@]}")
update_peak=$(peak_memory "${update[@]}")

echo "== lgbtool update against msgmerge, $po_items items =="
"$generator" "$po_items" "$work/old.lgb" "$work/dest.lgb" "$work/new.lgb"
# The same entries as PO: the row key as msgctxt, the source as msgid.
"$tool" dump "$work/old.lgb" "$work/dest.lgb" >"$work/old.dump" 2>/dev/null
"$tool" dump "$work/new.lgb" >"$work/new.dump" 2>/dev/null
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]

def quoted(text):
    return '"' + text.replace("\\\\", "\\").replace('"', '\\"') + '"'

def write_po(dump, po, translated):
    section = ""
    with open(f"{work}/{dump}", encoding="latin-1") as rows, \
         open(f"{work}/{po}", "w", encoding="latin-1") as out:
        out.write('msgid ""\nmsgstr "Content-Type: text/plain; charset=ISO-8859-1\\n"\n\n')
        for row in rows:
            name, item, source, translation, _ = row.rstrip("\n").split("\t")
            section = name or section
            out.write(f"msgctxt {quoted(section + '/' + item)}\nmsgid {quoted(source)}\n"
                      f"msgstr {quoted(translation if translated else '')}\n\n")

write_po("old.dump", "old.po", True)
write_po("new.dump", "new.pot", False)
PY
hyperfine --warmup 1 --runs 5 --export-json "$work/small.json" \
    -n update "${update[*]@Q} 2>/dev/null || test \$? = 3"
read -r small_update_time small_update_cpu < <(mean_seconds "$work/small.json" update)
# One run: it takes minutes.
read -r msgmerge_time msgmerge_cpu < <(python3 -c 'import resource, subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], check=True)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(time.perf_counter() - start, usage.ru_utime + usage.ru_stime)' \
    msgmerge --quiet -o "$work/merged.po" "$work/old.po" "$work/new.pot")
echo "msgmerge: $(grep -c '^#, fuzzy' "$work/merged.po") fuzzy entries"

python3 - "$merge_time" "$merge_cpu" "$update_time" "$update_cpu" "$merge_peak" "$update_peak" \
    "$small_update_time" "$small_update_cpu" "$msgmerge_time" "$msgmerge_cpu" "$items" "$po_items" <<'PY'
import sys
(merge, merge_cpu, update, update_cpu, merge_peak, update_peak, small_update, small_update_cpu,
 msgmerge, msgmerge_cpu) = map(float, sys.argv[1:11])
items, po_items = sys.argv[11:13]
print(f"{items} items: merge {merge * 1000:.0f} ms, update {update * 1000:.0f} ms "
      f"= {update / merge:.1f} x the merge (goal: at most 5); "
      f"CPU {merge_cpu * 1000:.0f} ms and {update_cpu * 1000:.0f} ms = {update_cpu / merge_cpu:.1f} x")
print(f"{items} items: peak merge {merge_peak / 1e6:.0f} MB, update {update_peak / 1e6:.0f} MB "
      f"= {update_peak / merge_peak:.2f} x the merge (goal: at most 2)")
print(f"{po_items} items: update {small_update * 1000:.0f} ms, msgmerge {msgmerge:.1f} s "
      f"= {msgmerge / small_update:.0f} x the update (goal: at least 100); "
      f"CPU {small_update_cpu * 1000:.0f} ms and {msgmerge_cpu:.1f} s = {msgmerge_cpu / small_update_cpu:.0f} x")
PY
