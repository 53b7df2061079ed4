#!/usr/bin/env bash
# compare-walk.sh - directory mode, side by side in one run, as ratios:
#   the walk alone:  lorvane-find -d DIR -s with a filter no file passes  vs  find DIR -type f
#   a whole search:  lorvane-find -d DIR -s NEEDLE                        vs  rg -n -uuu -j1 NEEDLE DIR
#
# Environment (all optional): CORPUS_MB (default 1000), CORPUS_DIR (default bench/corpus-$CORPUS_MB),
# MAKE_CORPUS (default bench/make-corpus), BUILD_DIR (default build),
# NEEDLE (default frobnicate_widget_overflow), RUNS (default 5), WARMUP (default 1).
# Needs hyperfine, rg and find; installs nothing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
CORPUS_MB=${CORPUS_MB:-1000}
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-$CORPUS_MB}
MAKE_CORPUS=${MAKE_CORPUS:-$here/make-corpus}
BUILD_DIR=${BUILD_DIR:-$root/build}
NEEDLE=${NEEDLE:-frobnicate_widget_overflow}
RUNS=${RUNS:-5}
WARMUP=${WARMUP:-1}

for tool in hyperfine rg python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "compare-walk: '$tool' not found (bash scripts/setup bench)" >&2; exit 1; }
done
cmake --build "$BUILD_DIR" -j2 --target lorvane-find >/dev/null
lf=$BUILD_DIR/src/cli/lorvane-find
if [ ! -f "$CORPUS_DIR.manifest.json" ]; then
    echo "building a ${CORPUS_MB} MB tree in $CORPUS_DIR" >&2
    "$MAKE_CORPUS" "$CORPUS_DIR" "$CORPUS_MB" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$CORPUS_DIR" -type f -print0 | xargs -0 cat >/dev/null  # a warm page cache for everyone
echo "tree: $CORPUS_DIR ($(find "$CORPUS_DIR" -type f | wc -l) files)"
echo "matches: lorvane-find $("$lf" -q -d "$CORPUS_DIR" -s "$NEEDLE" | grep -c '^[0-9]' || true) lines," \
     "rg $(rg -n -uuu -j1 "$NEEDLE" "$CORPUS_DIR" | wc -l) lines"

d=$(printf '%q' "$CORPUS_DIR")
hyperfine --style basic --warmup "$WARMUP" --runs "$RUNS" --export-json "$work/walk.json" \
    -n "lorvane-find walk" "$lf -q -d $d -s -f '*.none' x | wc -l" \
    -n "find -type f" "find $d -type f | wc -l" \
    -n "lorvane-find search" "$lf -q -d $d -s $NEEDLE | wc -l" \
    -n "rg -j1" "rg -n -uuu -j1 $NEEDLE $d | wc -l" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
python3 - "$work/walk.json" <<'PY'
import json, sys
med = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name, value in med.items():
    print(f"{name:<22}{value:8.3f} s")
print(f'walk alone:   lorvane-find / find -type f   = {med["lorvane-find walk"] / med["find -type f"]:.2f}')
print(f'whole search: lorvane-find / rg -n -uuu -j1 = {med["lorvane-find search"] / med["rg -j1"]:.2f}')
PY
