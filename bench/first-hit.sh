#!/usr/bin/env bash
# first-hit.sh - how soon lorvane-find's first hit line reaches a reader, against the
# whole run: the listing goes to a pipe, and the time of the first line that is a hit
# ("NNNNN  text") is taken as it arrives. A reader of a long search sees hits long
# before the search ends (a quarter of the run or less is the goal).
#
# Usage: bench/first-hit.sh [LORVANE [OPTIONS...]]   (default: SpectralWidget, whole tree)
# Environment (optional): BUILD_DIR (default build), CORPUS_DIR (default
# bench/corpus-1000), RUNS (default 5).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build}
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-1000}
RUNS=${RUNS:-5}
lf=$BUILD_DIR/src/cli/lorvane-find
[ -x "$lf" ] || { echo "first-hit: no $lf (build lorvane-find first)" >&2; exit 1; }
[ -d "$CORPUS_DIR" ] || { echo "first-hit: no tree at $CORPUS_DIR (bench/make-corpus)" >&2; exit 1; }
lorvane=${1:-SpectralWidget}
[ $# -gt 0 ] && shift

python3 - "$lf" "$CORPUS_DIR" "$RUNS" "$lorvane" "$@" <<'PY'
import re, subprocess, sys, time, statistics
lf, tree, runs, lorvane, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:]
hit = re.compile(rb"^\d{5,}  ")
firsts, wholes = [], []
for _ in range(runs):
    start = time.monotonic()
    p = subprocess.Popen([lf, "-q", "-d", tree, "-s", *extra, lorvane], stdout=subprocess.PIPE)
    first = None
    for line in p.stdout:
        if first is None and hit.match(line):
            first = time.monotonic() - start
    p.wait()
    wholes.append(time.monotonic() - start)
    firsts.append(first if first is not None else float("nan"))
f, w = statistics.median(firsts), statistics.median(wholes)
print(f"{lorvane}: first hit after {f:.3f} s, whole run {w:.3f} s (medians of {runs}): "
      f"{f / w:.2f} of the run")
PY
