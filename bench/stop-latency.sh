#!/usr/bin/env bash
# stop-latency.sh - how long lorvane-find takes to end after Ctrl+C while it
# scans one long line with a long Find String, for each matcher.
#
# usage: bench/stop-latency.sh [LORVANE_FIND]   (default build/src/cli/lorvane-find)
#
# For each case it writes one line of LINE_MB megabytes of "a" (default 1,
# and 22 for the largest file searched), starts `lorvane-find -q -j 1` on it,
# sends SIGINT after DELAY seconds (default 0.5) and prints the seconds from
# the signal to the program's end (the median of RUNS runs, default 5), and
# its exit status (130: stopped; 1: the scan had ended before the signal,
# so the figure says nothing). The Find Strings are FIND_LEN bytes (default
# 10,000; at most 131,000, the longest argument the system passes on):
#   regexp    "." then "a"s then "b"  (every position a candidate of FIND_LEN items)
#   wildcard  "a?" repeated then "b"
#   plain     "a"s then "b"
# Files go to a temporary folder that is removed at the end.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:-$here/../build/src/cli/lorvane-find}
LINE_MB=${LINE_MB:-1}
FIND_LEN=${FIND_LEN:-10000}
DELAY=${DELAY:-0.5}
RUNS=${RUNS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$LINE_MB" "$FIND_LEN" <<'EOF'
import sys
work, mb, n = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
open(f'{work}/line.txt', 'w').write('a' * int(mb * 1000000) + '\n')
open(f'{work}/regexp', 'w').write('.' + 'a' * (n - 2) + 'b')
open(f'{work}/wildcard', 'w').write(('a?' * n)[: n - 1] + 'b')
open(f'{work}/plain', 'w').write('a' * (n - 1) + 'b')
EOF

now() { date +%s.%N; }

echo "line ${LINE_MB} MB, Find String ${FIND_LEN} bytes, SIGINT after ${DELAY} s"
printf '%-10s %12s %8s\n' matcher "median s" status
for kind in regexp wildcard plain; do
    case $kind in
    regexp) opts=(-E) ;;
    wildcard) opts=(-W) ;;
    plain) opts=() ;;
    esac
    find=$(cat "$work/$kind")
    figures=()
    status=
    for ((run = 0; run < RUNS; ++run)); do
        "$program" -q -j 1 "${opts[@]}" "$find" "$work/line.txt" >/dev/null 2>&1 &
        pid=$!
        sleep "$DELAY"
        t0=$(now)
        kill -INT "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" || rc=$?
        t1=$(now)
        figures+=("$(echo "$t1 - $t0" | bc)")
        status=$rc
    done
    median=$(printf '%s\n' "${figures[@]}" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    printf '%-10s %12.3f %8s\n' "$kind" "$median" "$status"
done
