#!/usr/bin/env bash
# compare-threads.sh - lorvane-find with -j 1 and with its default reader
# threads against rg -j1 and rg on its default threads, over the same files of
# one tree, for four searches; each search is one hyperfine call with the four
# programs, so their runs are paired in time. Prints the ratio table and the
# peak memory of lorvane-find.
#
# usage: bench/compare-threads.sh
#
# Environment (all optional):
#   CORPUS_DIR    the tree (from bench/make-corpus)                 (default bench/corpus-1000)
#   BUILD_DIR     CMake build directory for lorvane-find            (default build)
#   LORVANE_FIND  a lorvane-find to use as is (no build)
#   RUNS          timed runs per program and search                 (default 5)
#   WARMUP        untimed runs per program and search               (default 1)
#
# Needs rg and hyperfine (scripts/setup bench), python3 and GNU time.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-1000}
BUILD_DIR=${BUILD_DIR:-$root/build}
RUNS=${RUNS:-5}
WARMUP=${WARMUP:-1}

die() { echo "compare-threads: $*" >&2; exit 1; }
for tool in rg hyperfine python3 /usr/bin/time; do
    command -v "$tool" >/dev/null 2>&1 || die "'$tool' not found; run scripts/setup bench"
done
[ -d "$CORPUS_DIR" ] || die "no tree at $CORPUS_DIR (make it with bench/make-corpus DIR 1000)"
if [ -z "${LORVANE_FIND:-}" ]; then
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S "$root" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j2 --target lorvane-find >/dev/null
    LORVANE_FIND=$BUILD_DIR/src/cli/lorvane-find
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
q() { printf '%q' "$1"; }
lor="$(q "$LORVANE_FIND") -q -d $(q "$CORPUS_DIR") -s"
# rg searches the same files: every file outside dot directories.
rg="rg -n -uuu -g '!.*/'"

# Read the tree once so that every program meets a warm page cache.
find "$CORPUS_DIR" -type f -not -path '*/.*/*' -print0 | xargs -0 cat >/dev/null

# name | lorvane-find options and pattern | rg options and pattern
searches=(
    "rare literal, match case|-c frobnicate_widget_overflow|frobnicate_widget_overflow"
    "case-insensitive word|SpectralWidget|-i SpectralWidget"
    "regex [a-z]+_[0-9]+x|-E -c '[a-z]+_[0-9]+x'|'[a-z]+_[0-9]+x'"
    "two lines foo_begin\\\\nbar_end (rg -U)|-E -c 'foo_begin\\nbar_end'|-U 'foo_begin\\nbar_end'"
)
echo "tree: $CORPUS_DIR; lorvane-find default readers: $(nproc) online cores, at most 4"
echo "load when starting: $(cut -d' ' -f1-3 /proc/loadavg)"
n=0
for search in "${searches[@]}"; do
    IFS='|' read -r name lopts ropts <<<"$search"
    hyperfine --style none --warmup "$WARMUP" --runs "$RUNS" --export-json "$work/s$n.json" \
        -n "lorvane -j1" "$lor -j 1 $lopts | wc -l" \
        -n "lorvane" "$lor $lopts | wc -l" \
        -n "rg -j1" "$rg -j1 $ropts $(q "$CORPUS_DIR") | wc -l" \
        -n "rg" "$rg $ropts $(q "$CORPUS_DIR") | wc -l" >/dev/null
    echo "$name" >"$work/s$n.name"
    n=$((n + 1))
done

# Peak memory (maximum resident set) of lorvane-find on the rare literal.
peak() { /usr/bin/time -f %M sh -c "$1 >/dev/null" 2>&1 >/dev/null | tail -1; }
peak1=$(peak "$lor -j 1 -c frobnicate_widget_overflow")
peakd=$(peak "$lor -c frobnicate_widget_overflow")

python3 - "$work" "$n" "$peak1" "$peakd" <<'EOF'
import json, sys
work, n, peak1, peakd = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
print()
print("| search | -j 1 × rg -j1 | -j 1 × rg | default × rg -j1 | default × rg | rg -j1 s | rg s |")
print("|---|---|---|---|---|---|---|")
for i in range(n):
    name = open(f"{work}/s{i}.name").read().strip()
    med = {r["command"]: r["median"] for r in json.load(open(f"{work}/s{i}.json"))["results"]}
    l1, ld, r1, rd = med["lorvane -j1"], med["lorvane"], med["rg -j1"], med["rg"]
    print(f"| {name} | {l1 / r1:.2f} | {l1 / rd:.2f} | {ld / r1:.2f} | {ld / rd:.2f} | {r1:.3f} | {rd:.3f} |")
print()
print(f"peak memory of lorvane-find (rare literal): -j 1 {peak1 / 1024:.1f} MiB, default {peakd / 1024:.1f} MiB")
EOF
echo "load when done: $(cut -d' ' -f1-3 /proc/loadavg)"
