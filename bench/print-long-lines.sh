#!/usr/bin/env bash
# print-long-lines.sh - how long the desktop program takes to print a listing
# of long lines: `lorvane -pt OUT.pdf LISTING` (no window, the offscreen
# platform), timed whole with GNU time, for listings of LINES lines of each
# length in LENGTHS bytes (every line a matched line "NNNNN  text...", with
# CR LF ends, as the programs write them).
#
# usage: bench/print-long-lines.sh [LORVANE]   (default build/src/ui/lorvane)
#
# Environment: LINES (default 6000; 128001 is the largest listing),
# LENGTHS (default "100 2047 8000"), TEXT (ascii: source-like text, the
# default; bytes: random bytes from 32 up, which hold scripts no mono font
# has). It prints the seconds, the peak memory, the pages, and the lines
# standard error got ("OpenType": those about fonts that cannot shape a
# script); the files go to a temporary folder removed at the end.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lorvane=${1:-$here/../build/src/ui/lorvane}
LINES=${LINES:-6000}
LENGTHS=${LENGTHS:-100 2047 8000}
TEXT=${TEXT:-ascii}
[ -x "$lorvane" ] || { echo "print-long-lines: no $lorvane (build lorvane first)" >&2; exit 1; }
command -v pdfinfo >/dev/null || { echo "print-long-lines: pdfinfo is needed (poppler-utils)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

printf '%8s %8s %10s %10s %7s %7s %9s\n' lines bytes seconds "peak MiB" pages stderr OpenType
for length in $LENGTHS; do
    python3 - "$work/listing.lst" "$LINES" "$length" "$TEXT" <<'EOF'
import random, sys
path, lines, length, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rng = random.Random(20261217)
words = [b'check_bounds', b'(index', b'<', b'size);', b'return', b'value', b'=', b'0;', b'//',
         b'the', b'buffer', b'\tfor', b'struct', b'{', b'}']
with open(path, 'wb') as out:
    out.write(b'** Lorvane for Linux **\r\n')
    for i in range(1, lines):
        head = b'%05d  ' % i
        if kind == 'bytes':
            body = bytes(rng.randrange(32, 256) for _ in range(length - len(head)))
        else:
            body = b''
            while len(body) < length - len(head):
                body += rng.choice(words) + b' '
            body = body[: length - len(head)]
        out.write(head + body + b'\r\n')
EOF
    /usr/bin/time -f '%e %M' -o "$work/time" "$lorvane" -pt "$work/out.pdf" "$work/listing.lst" \
        2>"$work/err" || { echo "print-long-lines: lorvane failed: $(cat "$work/err")" >&2; exit 1; }
    read -r seconds kib <"$work/time"
    pages=$(pdfinfo "$work/out.pdf" | awk '/^Pages:/ {print $2}')
    printf '%8s %8s %10s %10.1f %7s %7s %9s\n' "$LINES" "$length" "$seconds" \
        "$(echo "$kib / 1024" | bc -l)" "$pages" "$(grep -c . "$work/err" || true)" \
        "$(grep -c 'OpenType support missing' "$work/err" || true)"
done
