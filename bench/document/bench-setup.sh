# Sourced by the benchmark scripts beside it: the built programs they run,
# the other programs they need, and a work folder removed on exit.
#   source bench-setup.sh BUILD_DIR [PROGRAM...]
# The work folder goes to BENCH_TMPDIR, else TMPDIR, else /tmp.
tool=$1/tools/lgbtool
generator=$1/bench/document/make_lang_pair
for program in "$tool" "$generator"; do
    [[ -x $program ]] || { echo "missing $program: build the project first" >&2; exit 1; }
done
for program in "${@:2}"; do
    command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done
work=$(mktemp -d --tmpdir="${BENCH_TMPDIR:-${TMPDIR:-/tmp}}" lgb-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
