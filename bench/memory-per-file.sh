#!/usr/bin/env bash
# memory-per-file.sh - what one file costs a run in memory: peak resident memory
# (VmHWM) of lorvane-find over
#   100,000 empty files whose paths are about 4 KB long (one folder deep down a
#   chain of long folder names), every file a failure ("Is NOT a text file!"), and
#   300,000 empty files with short paths (300 folders of 1,000),
# each set against the same walk with a filter no file passes (the folders are
# listed, nothing is kept), and given per file next to the path's length.
#
# Environment (optional): BUILD_DIR (default build), DEEP_DIR (default
# bench/corpus-deep-100000), WIDE_DIR (default bench/corpus-wide-300000). The trees
# are made on first use (git-ignored).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build}
DEEP_DIR=${DEEP_DIR:-$here/corpus-deep-100000}
WIDE_DIR=${WIDE_DIR:-$here/corpus-wide-300000}
lf=$BUILD_DIR/src/cli/lorvane-find
[ -x "$lf" ] || { echo "memory-per-file: no $lf (build lorvane-find first)" >&2; exit 1; }

if [ ! -f "$DEEP_DIR/.complete" ]; then
    rm -rf "$DEEP_DIR"
    mkdir -p "$DEEP_DIR"
    python3 - "$DEEP_DIR" <<'PY'
import os, sys
top = sys.argv[1]
fd = os.open(top, os.O_RDONLY)
path = top
# Folder names of 200 bytes until the path is about 3,900 bytes long.
while len(path) < 3900 - 201:
    name = "d" * 200
    os.mkdir(name, dir_fd=fd)
    nxt = os.open(name, os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = nxt
    path += "/" + name
for i in range(100000):
    os.close(os.open(f"file{i:06d}.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd))
os.close(fd)
print(f"deep tree: 100,000 files, paths of {len(path) + 15} bytes", file=sys.stderr)
PY
    touch "$DEEP_DIR/.complete"
fi
if [ ! -f "$WIDE_DIR/.complete" ]; then
    rm -rf "$WIDE_DIR"
    mkdir -p "$WIDE_DIR"
    python3 - "$WIDE_DIR" <<'PY'
import os, sys
for d in range(300):
    folder = f"{sys.argv[1]}/dir{d:03d}"
    os.mkdir(folder)
    for i in range(1000):
        os.close(os.open(f"{folder}/file{i:04d}.txt", os.O_WRONLY | os.O_CREAT, 0o644))
PY
    touch "$WIDE_DIR/.complete"
fi

peak_kib() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; }

report() { # name tree files path-bytes
    local all none
    all=$(peak_kib "$lf" -q -j 1 -d "$2" -s x)
    none=$(peak_kib "$lf" -q -j 1 -d "$2" -s -f '*.none' x)
    awk -v n="$1" -v a="$all" -v z="$none" -v f="$3" -v p="$4" 'BEGIN {
        printf "%s: peak %.1f MiB (a walk that keeps nothing: %.1f MiB): %.0f bytes a file, paths of %d bytes\n",
            n, a / 1024, z / 1024, (a - z) * 1024 / f, p }'
}

deep_path=$(find "$DEEP_DIR" -name 'file000000.txt' -print -quit)
wide_path=$(find "$WIDE_DIR" -name 'file0000.txt' -print -quit)
report "100,000 failing files, long paths" "$DEEP_DIR" 100000 "${#deep_path}"
report "300,000 failing files, short paths" "$WIDE_DIR" 300000 "${#wide_path}"
