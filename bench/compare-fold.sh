#!/usr/bin/env bash
# compare-fold.sh - whole-program timing of a case-insensitive search for a
# word outside ASCII (Unicode case folding in every tool), lorvane-find
# against rg -i (one thread and its own threads), grep -i and ugrep -i, side
# by side in one run, as ratios of medians:
#     lorvane-find -q привет FILES...
#     rg -n -uuu -j1 -i привет FILES...
# On the 1 GB tree a fifth of the files hold the word in some case. The
# tree, the file list and the timing are those of compare-find.sh, which this
# runs with its NEEDLE and options set.
#
# usage: bench/compare-fold.sh
#
# Environment: everything compare-find.sh reads, with other defaults:
#   CORPUS_MB     1000 (the 1 GB tree, bench/corpus-1000)
#   NEEDLE        привет
#   RG_OPTS       -i   (ugrep takes it too)
#   GREP_OPTS     -i
#   REFERENCE     1    (rg with its threads, grep -i and ugrep -i)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# grep folds letters outside ASCII only in a UTF-8 locale.
export LC_ALL=C.UTF-8
export CORPUS_MB=${CORPUS_MB:-1000}
export NEEDLE=${NEEDLE:-привет}
export RG_OPTS=${RG_OPTS:--i}
export GREP_OPTS=${GREP_OPTS:--i}
export REFERENCE=${REFERENCE:-1}
exec bash "$here/compare-find.sh" "$@"
