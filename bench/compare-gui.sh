#!/usr/bin/env bash
# compare-gui.sh - the desktop program's search against lorvane-find on the same
# directory searches, side by side in one run, as a ratio of medians.
#
# usage: bench/compare-gui.sh [BUILD_DIR]       (from anywhere; paths are found from this file)
#
#   console  lorvane-find -q -d DIR -s NEEDLE > /dev/null    the whole process
#   GUI      gui_search_bench -d DIR -s NEEDLE               the search in the window, from the
#                                                            Begin click to the end of the run
#
# Workloads:
#   small-rare      the small tree (10,000 files of 1-6 KiB), a rare literal
#   small-frequent  the small tree, a literal in 60% of the files (~25,000 listing lines)
#   corpus-rare     the bench corpus (1 GB; 100 MB with CORPUS_MB=100), a rare literal
#   corpus-frequent the bench corpus, check_bounds (about one line in 20; on the 1 GB corpus
#                   the listing stops at its limit of 128,000 lines)
#
# Environment (all optional):
#   BUILD_DIR    CMake build directory, relative to the project root (default build;
#                the first argument wins)
#   REBUILD      1 builds the two programs even when they exist (picks up source changes)
#   SMALL_DIR    the small tree, built or reused                       (default bench/corpus-small)
#   MAKE_SMALL   its generator                                         (default bench/make-small-tree.sh)
#   CORPUS_MB    size of the bench corpus in MiB, 100 for a quick run  (default 1000)
#   CORPUS_DIR   where it is built or reused                           (default bench/corpus-$CORPUS_MB)
#   MAKE_CORPUS  its generator                                         (default bench/make-corpus)
#   CORPUS       0 leaves the corpus workloads out                     (default 1)
#   RUNS         timed rounds per workload, one run of each program a round (default 7)
#   WARMUP       untimed runs of each program first (for the window: in each
#                round's process, before its timed run)                (default 1)
#
# The rounds interleave the two programs, so a change in the machine's load
# falls on both alike; each figure is the median of its rounds. Both programs
# get a settings folder of their own ($XDG_CONFIG_HOME), so no user's
# preferences change the listing. Each tree is read once before its workloads,
# so every run meets a warm page cache. The two listings are checked to have
# the same number of lines. Needs bash 5, cmake (when building), python3 (for
# the trees). Installs nothing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

BUILD_DIR=${1:-${BUILD_DIR:-$root/build}}
BUILD_DIR=$(cd "$root" && mkdir -p "$BUILD_DIR" && cd "$BUILD_DIR" && pwd)
REBUILD=${REBUILD:-0}
SMALL_DIR=${SMALL_DIR:-$here/corpus-small}
MAKE_SMALL=${MAKE_SMALL:-$here/make-small-tree.sh}
CORPUS_MB=${CORPUS_MB:-1000}
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-$CORPUS_MB}
MAKE_CORPUS=${MAKE_CORPUS:-$here/make-corpus}
CORPUS=${CORPUS:-1}
RUNS=${RUNS:-7}
WARMUP=${WARMUP:-1}
RARE=frobnicate_widget_overflow
FREQUENT=check_bounds

die() { echo "compare-gui: $*" >&2; exit 1; }
need() { # need COMMAND PACKAGE
    command -v "$1" >/dev/null 2>&1 || die "'$1' not found; install the package '$2' (this script installs nothing)"
}
need python3 python3
[ -n "${EPOCHREALTIME:-}" ] || die "this bash has no EPOCHREALTIME; bash 5 or later is needed"
export LC_ALL=C  # a decimal point in EPOCHREALTIME and in awk

# --- the two programs
lf=$BUILD_DIR/src/cli/lorvane-find
gui=$BUILD_DIR/bench/gui_search_bench
if [ "$REBUILD" = 1 ] || [ ! -x "$lf" ] || [ ! -x "$gui" ]; then
    need cmake cmake
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        echo "configuring $BUILD_DIR (Release)" >&2
        cmake -S "$root" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    echo "building lorvane-find and gui_search_bench in $BUILD_DIR" >&2
    cmake --build "$BUILD_DIR" -j2 --target lorvane-find gui_search_bench >/dev/null ||
        die "the build failed; gui_search_bench needs the desktop program (not LORVANE_CORE_ONLY)" \
            "and Google Benchmark (package libbenchmark-dev), as every benchmark of bench/ does"
fi
[ -x "$lf" ] && [ -x "$gui" ] || die "the build did not produce $lf and $gui"

# --- the trees (each generator writes its manifest last: a tree without one is incomplete)
make_tree() { # make_tree DIR DESCRIPTION COMMAND...
    local dir=$1 what=$2
    shift 2
    if [ -f "$dir.manifest.json" ] && [ -d "$dir" ]; then
        echo "reusing $dir" >&2
        return
    fi
    if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
        die "$dir exists without $dir.manifest.json (an interrupted build?); remove it and run again"
    fi
    echo "building $what in $dir" >&2
    "$@" >/dev/null
}
make_tree "$SMALL_DIR" "the small tree" bash "$MAKE_SMALL" "$SMALL_DIR"
workloads=("small-rare $SMALL_DIR $RARE" "small-frequent $SMALL_DIR $FREQUENT")
if [ "$CORPUS" != 0 ]; then
    [ -x "$MAKE_CORPUS" ] || [ -f "$CORPUS_DIR.manifest.json" ] || die "corpus generator $MAKE_CORPUS not found (or not executable)"
    make_tree "$CORPUS_DIR" "a ${CORPUS_MB} MB corpus" "$MAKE_CORPUS" "$CORPUS_DIR" "$CORPUS_MB"
    workloads+=("corpus-rare $CORPUS_DIR $RARE" "corpus-frequent $CORPUS_DIR $FREQUENT")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-gui.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "console: $lf -q -d DIR -s NEEDLE > /dev/null (whole process)"
echo "GUI:     $gui -d DIR -s NEEDLE (the search in the window, in process)"
echo "runs:    median of $RUNS rounds of one run each, after $WARMUP untimed run(s) of each"
echo "QPA:     ${QT_QPA_PLATFORM:-offscreen}"
row() { printf '%-16s %7s %7s %10s %9s %12s %13s\n' "$@"; }
row workload files lines "console s" "GUI s" "GUI/console" "GUI peak RSS" >"$work/table"
warmed=
for w in "${workloads[@]}"; do
    read -r name dir needle <<<"$w"
    if [ "$warmed" != "$dir" ]; then
        find "$dir" -type f -print0 | xargs -0 cat >/dev/null
        warmed=$dir
    fi
    nfiles=$(find "$dir" -type f | wc -l)
    echo "== $name: $needle in $dir" >&2
    console_lines=$("$lf" -q -d "$dir" -s "$needle" | wc -l)
    # The count above was the first warm-up run of lorvane-find.
    for ((r = 1; r < WARMUP; ++r)); do "$lf" -q -d "$dir" -s "$needle" >/dev/null || true; done
    # Each round times one lorvane-find run and one search in a new window
    # (its own process, after the warm-up), so that a change in the machine's
    # load falls on both programs alike.
    : >"$work/console"
    : >"$work/gui"
    for ((r = 1; r <= RUNS; ++r)); do
        t0=$EPOCHREALTIME
        "$lf" -q -d "$dir" -s "$needle" >/dev/null || [ $? -eq 1 ] || die "lorvane-find failed on $name"
        t1=$EPOCHREALTIME
        awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.6f\n", b - a}' >>"$work/console"
        "$gui" -m -n "$WARMUP" -r 1 -d "$dir" -s "$needle" >"$work/gui.out" 2>"$work/gui.err" ||
            { cat "$work/gui.out" "$work/gui.err" >&2; die "gui_search_bench failed on $name"; }
        awk '/^median/ {print $2, $4, $8}' "$work/gui.out" >>"$work/gui"
        echo "round $r: console $(tail -1 "$work/console") s, GUI $(tail -1 "$work/gui" | cut -d' ' -f1) s" >&2
    done
    console_s=$(median <"$work/console")
    gui_s=$(cut -d' ' -f1 "$work/gui" | median)
    gui_lines=$(tail -1 "$work/gui" | cut -d' ' -f2)
    gui_rss=$(cut -d' ' -f3 "$work/gui" | sort -n | tail -1)
    [ "$gui_lines" = "$console_lines" ] ||
        echo "warning: $name: lorvane-find listed $console_lines lines, the window $gui_lines" >&2
    ratio=$(awk -v g="$gui_s" -v c="$console_s" 'BEGIN {printf "%.2f", g / c}')
    row "$name" "$nfiles" "$gui_lines" "$(printf '%.3f' "$console_s")" "$(printf '%.3f' "$gui_s")" "$ratio" \
        "$gui_rss MiB" >>"$work/table"
done
echo
cat "$work/table"
echo
echo "target: GUI/console at most 1.3"
