#!/bin/sh
# The desktop program's print switches from a plain shell (no display, no
# platform chosen): "lorvane -pt FILE.pdf LISTING" writes the listing's pages
# as a PDF and exits 0; a listing that cannot be printed gives a message on
# standard error and exit status 1, with no window and no file.
# Usage: print-switches.sh PATH-TO-LORVANE
set -eu
lorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() {
    echo "print-switches: $*" >&2
    exit 1
}

# "line 000" .. "line 129" with CR LF line ends.
lines() {
    i=$1
    while [ "$i" -le "$2" ]; do
        printf 'line %03d%s\n' "$i" "$3"
        i=$((i + 1))
    done
}
lines 0 129 "$(printf '\r')" >"$work/listing.lst"

"$lorvane" -pt "$work/out.pdf" "$work/listing.lst" 2>"$work/err" ||
    fail "-pt exited with status $?: $(cat "$work/err")"
pages=$(pdfinfo "$work/out.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || fail "$pages pages instead of 3"
for page in 1 2 3; do
    first=$(((page - 1) * 60))
    last=$((page * 60 - 1))
    [ "$last" -le 129 ] || last=129
    expected=$(lines "$first" "$last" "")
    got=$(pdftotext -layout -f "$page" -l "$page" "$work/out.pdf" - | sed 's/[[:space:]]*$//' | sed '/^$/d')
    [ "$got" = "$expected" ] || fail "page $page holds: $got"
done

# Lines in scripts that the mono font (and maybe no installed font) shapes:
# printed without a word about fonts on standard error.
{
    printf 'Syriac \334\243\334\230\334\252\334\235\334\235\334\220\r\n'
    printf 'Thaana \336\213\336\250\336\210\336\254\336\200\336\250\r\n'
    printf 'NKo \337\222\337\236\337\217\r\n'
    printf 'Devanagari \340\244\250\340\244\256\340\244\270\340\245\215\340\244\244\340\245\207\r\n'
    printf 'Khmer \341\236\201\341\237\222\341\236\230\341\237\202\341\236\232\r\n'
} >"$work/scripts.lst"
"$lorvane" -pt "$work/scripts.pdf" "$work/scripts.lst" 2>"$work/err" ||
    fail "-pt of other scripts exited with status $?: $(cat "$work/err")"
! grep -q "OpenType support missing" "$work/err" || fail "font notes on standard error: $(head -3 "$work/err")"
pdftotext -layout "$work/scripts.pdf" - | grep -q "^Khmer" || fail "the lines in other scripts were not printed"

# expect_failure TEXT ARGS...: status 1, TEXT on standard error, no PDF.
expect_failure() {
    text=$1
    shift
    status=0
    "$lorvane" "$@" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$*: status $status"
    grep -q "$text" "$work/err" || fail "$*: $(cat "$work/err")"
    [ ! -e "$work/bad.pdf" ] || fail "$*: a PDF was written"
}
expect_failure "Failed to open document" -pt "$work/bad.pdf" "$work/none.lst"
printf '\n\n' >"$work/blank.lst"
expect_failure "nothing to print" -pt "$work/bad.pdf" "$work/blank.lst"
expect_failure "needs a printer and a result file" -pt "$work/bad.pdf"
expect_failure "no printer named" -pt "No Such Printer 7" "$work/listing.lst"
echo "print-switches: all passed"
