#!/usr/bin/env bash
# Compares the listings (standard output) of two lorvane-find builds on one
# tree, byte for byte, and shows where standard error differs:
# plain, whole word, match case, wild cards, regular expressions and a line
# feed in the Lorvane, each with one reader thread and with four.
# usage: bench/same-listings.sh BEFORE AFTER TREE
# Exits 1 at the first listing that differs (and shows where).
set -euo pipefail
before=$1 after=$2 tree=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cases=(
    "-- SpectralWidget"
    "-- return"
    "-w -- int"
    "-c -- Error"
    "-W -- conf?g*value"
    "-E -- [A-Z][a-z]*Widget"
    "-E -- ^#include"
    "-E -u -- ;\$"
    "-- {\\n"
)
n=0
for args in "${cases[@]}"; do
    for threads in 1 4; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        "$before" -q -j "$threads" -d "$tree" -s $args >"$out/before" 2>"$out/before.err" || true
        # shellcheck disable=SC2086
        "$after" -q -j "$threads" -d "$tree" -s $args >"$out/after" 2>"$out/after.err" || true
        if ! cmp -s "$out/before" "$out/after"; then
            echo "DIFFERENT: -j $threads $args"
            diff "$out/before" "$out/after" | head -20
            exit 1
        fi
        # Standard error may say more than before (a note is no listing).
        cmp -s "$out/before.err" "$out/after.err" ||
            echo "      standard error: $(diff "$out/before.err" "$out/after.err" | grep '^[<>]' | head -2 | tr '\n' ' ')"
        printf 'same  -j %s %-32s %9d lines\n' "$threads" "$args" "$(wc -l <"$out/after")"
    done
done
echo "all $n listings identical"
