#!/usr/bin/env bash
# memory.sh - peak resident memory (VmHWM) of
#   a listing of 128000 lines of 2047 bytes, in lorvane-find and in the desktop search
#   (gui_search_bench -m), each set against the same search for a Lorvane that occurs
#   nowhere (the same files read, a listing of a few lines): the difference is what the
#   listing costs, given as a multiple of the listing's text;
#   a walk of 200,000 files (200 folders of 1,000 empty files): lorvane-find -d DIR -s
#   with a filter no file passes, and with "*.*" (every file scanned).
#
# Environment (all optional): BUILD_DIR (default build; needs lorvane-find and, for the
# desktop figures, gui_search_bench), MEM_DIR (default bench/corpus-mem), WALK_DIR
# (default bench/corpus-walk-200000). The trees are made on first use (git-ignored).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build}
MEM_DIR=${MEM_DIR:-$here/corpus-mem}
WALK_DIR=${WALK_DIR:-$here/corpus-walk-200000}
lf=$BUILD_DIR/src/cli/lorvane-find
gui=$BUILD_DIR/bench/gui_search_bench
[ -x "$lf" ] || { echo "memory: no $lf (build lorvane-find first)" >&2; exit 1; }

# 13 files of 10,000 lines, each line a hit of 2,100 bytes: listed lines are cut to
# 2,047 bytes, and the listing reaches its limit of 128,000 lines in the last file.
if [ ! -f "$MEM_DIR/.complete" ]; then
    rm -rf "$MEM_DIR"
    mkdir -p "$MEM_DIR"
    python3 - "$MEM_DIR" <<'PY'
import sys
line = ("abc " + "memory " * 300)[:2100] + "\n"
for f in range(13):
    with open(f"{sys.argv[1]}/part{f:02d}.txt", "w") as out:
        out.write(line * 10000)
PY
    touch "$MEM_DIR/.complete"
fi
if [ ! -f "$WALK_DIR/.complete" ]; then
    rm -rf "$WALK_DIR"
    mkdir -p "$WALK_DIR"
    python3 - "$WALK_DIR" <<'PY'
import os, sys
for d in range(200):
    folder = f"{sys.argv[1]}/dir{d:03d}"
    os.mkdir(folder)
    for i in range(1000):
        os.close(os.open(f"{folder}/file{i:04d}.txt", os.O_WRONLY | os.O_CREAT, 0o644))
PY
    touch "$WALK_DIR/.complete"
fi

# Peak resident set of a command in KiB (GNU time's %M), its output thrown away.
peak_kib() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

text=$("$lf" -q -d "$MEM_DIR" abc | awk '{ n += length($0) } END { print n }')
lines=$("$lf" -q -d "$MEM_DIR" abc | wc -l)
echo "listing: $lines lines, $text bytes of text ($(mib $((text / 1024))) MiB)"

console_hit=$(peak_kib "$lf" -q -d "$MEM_DIR" abc)
console_none=$(peak_kib "$lf" -q -d "$MEM_DIR" zzqqzz)
awk -v h="$console_hit" -v n="$console_none" -v t="$text" 'BEGIN {
    printf "lorvane-find: peak %.1f MiB, without the listing %.1f MiB: the listing costs %.1f MiB, %.2f x its text\n",
        h / 1024, n / 1024, (h - n) / 1024, (h - n) * 1024 / t }'

if [ -x "$gui" ]; then
    gui_peak() { "$gui" -n 0 -r 1 -m -d "$MEM_DIR" "$1" 2>/dev/null | sed -n 's/.*peak RSS \([0-9]*\) MiB.*/\1/p' | tail -n 1; }
    gui_hit=$(gui_peak abc)
    gui_none=$(gui_peak zzqqzz)
    awk -v h="$gui_hit" -v n="$gui_none" -v t="$text" 'BEGIN {
        printf "desktop search: peak %d MiB, without the listing %d MiB: the listing costs %d MiB, %.2f x its text\n",
            h, n, h - n, (h - n) * 1048576 / t }'
else
    echo "desktop search: no $gui (a build with the desktop program and Google Benchmark)"
fi

start=$(date +%s.%N)
walk_none=$(peak_kib "$lf" -q -d "$WALK_DIR" -s -f '*.none' x)
mid=$(date +%s.%N)
walk_all=$(peak_kib "$lf" -q -d "$WALK_DIR" -s x)
end=$(date +%s.%N)
awk -v a="$walk_none" -v b="$walk_all" -v s="$start" -v m="$mid" -v e="$end" 'BEGIN {
    printf "lorvane-find, walk of 200,000 files, no file passing the filter: peak %.1f MiB, %.2f s\n", a / 1024, m - s
    printf "lorvane-find, walk of 200,000 files, every file scanned: peak %.1f MiB, %.2f s\n", b / 1024, e - m }'
if [ -x "$gui" ]; then
    for filter in '*.none' '*.*'; do
        "$gui" -n 0 -r 1 -m -s -f "$filter" -d "$WALK_DIR" x 2>/dev/null | tail -n 1 |
            sed "s/^/desktop search, walk of 200,000 files, filter $filter: /"
    done
fi
