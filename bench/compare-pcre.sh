#!/usr/bin/env bash
# compare-pcre.sh - whole-program timing of a Perl-compatible search,
# lorvane-find -P against rg -P (PCRE2 in both), side by side in one run, as
# ratios of medians (against rg on one thread and on its own threads):
#     lorvane-find -q -P -c '[a-z]+_[0-9]+x' FILES...
#     rg -n -uuu -j1 -P '[a-z]+_[0-9]+x' FILES...
#     rg -n -uuu -P '[a-z]+_[0-9]+x' FILES...
# Each writes through a pipe. The tree, the file list and the timing are those
# of compare-find.sh, which this runs with its NEEDLE and options set.
#
# usage: bench/compare-pcre.sh
#
# Environment: everything compare-find.sh reads, with other defaults:
#   CORPUS_MB     1000 (the 1 GB tree, bench/corpus-1000)
#   NEEDLE        [a-z]+_[0-9]+x
#   LORVANE_OPTS  -P -c  (Match Case: rg -P is case-sensitive; for the
#                 caseless search, LORVANE_OPTS=-P with RG_OPTS="-P -i")
#   RG_OPTS       -P   (ugrep takes it too)
#   GREP_OPTS     -P
#   REFERENCE     1    (rg with its threads, grep -P and ugrep -P)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

export CORPUS_MB=${CORPUS_MB:-1000}
export NEEDLE=${NEEDLE:-'[a-z]+_[0-9]+x'}
export LORVANE_OPTS=${LORVANE_OPTS:--P -c}
export RG_OPTS=${RG_OPTS:--P}
export GREP_OPTS=${GREP_OPTS:--P}
export REFERENCE=${REFERENCE:-1}
exec bash "$here/compare-find.sh" "$@"
