#!/usr/bin/env bash
# compare-find.sh - whole-program timing of lorvane-find against rg on the
# synthetic source tree, side by side in one run, as a ratio of medians.
#
# usage: bench/compare-find.sh            (from anywhere; paths are found from this file)
#
# Environment (all optional):
#   CORPUS_MB     size of the tree in MiB                    (default 100)
#   CORPUS_DIR    where the tree is built or reused          (default bench/corpus-$CORPUS_MB)
#   MAKE_CORPUS   the tree generator                         (default bench/make-corpus)
#   BUILD_DIR     CMake build directory for lorvane-find     (default build)
#   LORVANE_FIND  a lorvane-find to use as is (no build)     (default $BUILD_DIR/src/cli/lorvane-find)
#   NEEDLE        the literal searched for                   (default frobnicate_widget_overflow)
#   LORVANE_OPTS  options for lorvane-find before NEEDLE, split at spaces (default none; -E for a
#                 regular expression, as compare-regexp.sh does)
#   GREP_OPTS     options for grep before NEEDLE             (default none; -E for a regular expression)
#   RG_OPTS       options for rg (and ugrep) before NEEDLE   (default none; -P for PCRE2)
#   RUNS          timed runs per program                     (default 10)
#   WARMUP        untimed runs per program before timing     (default 2)
#   REFERENCE     1 adds rg (threads), grep and ugrep as references (default 1)
#   TIMER         hyperfine, or loop for the bash loop       (default hyperfine when installed)
#                 (the loop interleaves the programs run by run, which suits a
#                 machine whose load changes during the measurement)
#
# Every program gets the same sorted list of all files of the tree (binary and
# hidden ones included) as FILE arguments, through xargs, and writes through a
# pipe into wc -l. The tree is read once before timing, so the runs measure a
# warm page cache. Needs: cmake (unless LORVANE_FIND is given), python3, rg;
# hyperfine is used when installed, else a timing loop in bash.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

CORPUS_MB=${CORPUS_MB:-100}
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-$CORPUS_MB}
MAKE_CORPUS=${MAKE_CORPUS:-$here/make-corpus}
BUILD_DIR=${BUILD_DIR:-$root/build}
NEEDLE=${NEEDLE:-frobnicate_widget_overflow}
read -r -a lorvane_opts <<<"${LORVANE_OPTS:-}"
read -r -a grep_opts <<<"${GREP_OPTS:-}"
read -r -a rg_opts <<<"${RG_OPTS:-}"
RUNS=${RUNS:-10}
WARMUP=${WARMUP:-2}
REFERENCE=${REFERENCE:-1}
TIMER=${TIMER:-hyperfine}

die() { echo "compare-find: $*" >&2; exit 1; }
need() { # need COMMAND PACKAGE
    command -v "$1" >/dev/null 2>&1 || die "'$1' not found; install the package '$2' (this script installs nothing)"
}

need python3 python3
need rg ripgrep
need xargs findutils

# --- lorvane-find
if [ -n "${LORVANE_FIND:-}" ]; then
    [ -x "$LORVANE_FIND" ] || die "LORVANE_FIND=$LORVANE_FIND is not an executable"
else
    need cmake cmake
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        echo "configuring $BUILD_DIR" >&2
        cmake -S "$root" -B "$BUILD_DIR" >/dev/null
    fi
    echo "building lorvane-find in $BUILD_DIR" >&2
    cmake --build "$BUILD_DIR" -j2 --target lorvane-find >/dev/null
    LORVANE_FIND=$BUILD_DIR/src/cli/lorvane-find
    [ -x "$LORVANE_FIND" ] || die "the build did not produce $LORVANE_FIND"
fi
LORVANE_FIND=$(cd "$(dirname "$LORVANE_FIND")" && pwd)/$(basename "$LORVANE_FIND")

# --- the tree (the generator writes its manifest last, so a tree without one is incomplete)
manifest=$CORPUS_DIR.manifest.json
if [ -f "$manifest" ] && [ -d "$CORPUS_DIR" ]; then
    echo "reusing $CORPUS_DIR" >&2
else
    if [ -d "$CORPUS_DIR" ] && [ -n "$(ls -A "$CORPUS_DIR")" ]; then
        die "$CORPUS_DIR exists without $manifest (an interrupted build?); remove it and run again"
    fi
    [ -x "$MAKE_CORPUS" ] || die "tree generator $MAKE_CORPUS not found (or not executable)"
    echo "building a ${CORPUS_MB} MB tree in $CORPUS_DIR" >&2
    "$MAKE_CORPUS" "$CORPUS_DIR" "$CORPUS_MB" >/dev/null
fi

# --- the FILE list: relative paths, sorted bytewise, NUL-separated
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-find.XXXXXX")
trap 'rm -rf "$work"' EXIT
list=$work/files
cd "$CORPUS_DIR"
find . -type f -printf '%P\0' | LC_ALL=C sort -z >"$list"
nfiles=$(tr -cd '\0' <"$list" | wc -c)
nbytes=$(find . -type f -printf '%s\n' | awk '{s += $1} END {printf "%d", s}')
# Read the tree once so that every program meets a warm page cache.
xargs -0 -a "$list" cat >/dev/null

# xargs uses 128 KiB command lines unless told otherwise; allow the system's
# largest so that each program normally runs once over all files.
maxcmd=$(xargs --show-limits </dev/null 2>&1 | awk -F': ' '/actually use/ {print $2; exit}')
maxcmd=$(( ${maxcmd:-131072} - 4096 ))
batches=$(xargs -0 -s "$maxcmd" -a "$list" sh -c 'echo $#' "$LORVANE_FIND" | wc -l)

# --- the programs: name and command line (run by sh, in the tree)
q() { printf '%q' "$1"; }
qall() { local a; for a in "$@"; do printf ' %q' "$a"; done; }
feed="xargs -0 -s $maxcmd -a $(q "$list")"
names=("lorvane-find" "rg -j1")
cmds=("$feed $(q "$LORVANE_FIND") -q$(qall "${lorvane_opts[@]}") -- $(q "$NEEDLE") | wc -l"
      "$feed rg -n -uuu -j1$(qall "${rg_opts[@]}") -- $(q "$NEEDLE") | wc -l")
if [ "$REFERENCE" = 1 ]; then
    names+=("rg"); cmds+=("$feed rg -n -uuu$(qall "${rg_opts[@]}") -- $(q "$NEEDLE") | wc -l")
    names+=("grep"); cmds+=("$feed grep -n$(qall "${grep_opts[@]}") -- $(q "$NEEDLE") | wc -l")
    if command -v ugrep >/dev/null 2>&1; then
        names+=("ugrep"); cmds+=("$feed ugrep -n -.$(qall "${rg_opts[@]}") -- $(q "$NEEDLE") | wc -l")
    else
        echo "ugrep not found (package ugrep); left out of the references" >&2
    fi
fi

echo "tree:    $CORPUS_DIR ($nfiles files, $(( nbytes / 1048576 )) MiB)"
echo "needle:  $NEEDLE${LORVANE_OPTS:+ (lorvane-find $LORVANE_OPTS)}"
[ "$batches" = 1 ] || echo "note:    the file list needs $batches command lines, so each program runs $batches times per measurement"
# What each program found, so a fast but wrong run stands out.
lor_hits=$($feed "$LORVANE_FIND" -q "${lorvane_opts[@]}" -- "$NEEDLE" | grep -c '^[0-9]' || true)
rg_hits=$($feed rg -n -uuu -j1 "${rg_opts[@]}" -- "$NEEDLE" | wc -l)
echo "matches: lorvane-find $lor_hits listed lines, rg $rg_hits output lines"

# --- timing
results=$work/medians
if [ "$TIMER" = hyperfine ] && ! command -v hyperfine >/dev/null 2>&1; then
    echo "hyperfine not found (package hyperfine); timing with a bash loop" >&2
    TIMER=loop
fi
if [ "$TIMER" = hyperfine ]; then
    echo "timing:  hyperfine, $WARMUP warm-up + $RUNS runs each"
    hf=(hyperfine --style basic --warmup "$WARMUP" --runs "$RUNS" --export-json "$work/hf.json")
    for i in "${!names[@]}"; do hf+=(-n "${names[$i]}" "${cmds[$i]}"); done
    "${hf[@]}" >"$work/hf.out" 2>&1 || { cat "$work/hf.out" >&2; die "hyperfine failed"; }
    python3 - "$work/hf.json" >"$results" <<'EOF'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(f'{r["median"]:.6f}\t{r["command"]}')
EOF
else
    echo "timing:  bash loop, $WARMUP warm-up + $RUNS runs each, interleaved"
    for ((r = 0; r < WARMUP; ++r)); do
        for i in "${!names[@]}"; do sh -c "${cmds[$i]}" >/dev/null 2>&1; done
    done
    for i in "${!names[@]}"; do : >"$work/t$i"; done
    for ((r = 0; r < RUNS; ++r)); do
        for i in "${!names[@]}"; do
            t0=$(date +%s.%N)
            sh -c "${cmds[$i]}" >/dev/null 2>"$work/stderr"
            t1=$(date +%s.%N)
            echo "$t0 $t1" | awk '{printf "%.6f\n", $2 - $1}' >>"$work/t$i"
        done
    done
    for i in "${!names[@]}"; do
        printf '%s\t%s\n' "$(sort -g "$work/t$i" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')" "${names[$i]}"
    done >"$results"
fi

python3 - "$results" "$nbytes" "${names[@]}" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
nbytes = int(sys.argv[2])
names = sys.argv[3:]
med = {n: float(r[0]) for n, r in zip(names, rows)}
print()
print(f'{"program":<14}{"median s":>10}{"MB/s":>9}{"vs rg -j1":>11}')
for n in names:
    print(f'{n:<14}{med[n]:>10.3f}{nbytes / med[n] / 1e6:>9.0f}{med[n] / med["rg -j1"]:>11.2f}')
print()
print(f'ratio lorvane-find / rg -n -uuu -j1 = {med["lorvane-find"] / med["rg -j1"]:.2f}')
if "rg" in med:
    print(f'ratio lorvane-find / rg -n -uuu (its threads) = {med["lorvane-find"] / med["rg"]:.2f}')
EOF
