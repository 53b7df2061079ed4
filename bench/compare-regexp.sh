#!/usr/bin/env bash
# compare-regexp.sh - whole-program timing of lorvane-find against rg for the
# set-led regular expression of the synthetic source tree, side by side in
# one run, as a ratio of medians:
#     lorvane-find -q -E '[a-z]+_[0-9]+x' FILES...
#     rg -n -uuu -j1 '[a-z]+_[0-9]+x' FILES...
# Each writes through a pipe. The tree, the file list and the timing are those
# of compare-find.sh, which this runs with its NEEDLE and options set.
#
# usage: bench/compare-regexp.sh
#
# Environment: everything compare-find.sh reads, with other defaults:
#   NEEDLE        [a-z]+_[0-9]+x
#   LORVANE_OPTS  -E
#   GREP_OPTS     -E   (grep reads basic expressions otherwise)
#   REFERENCE     0    (1 adds rg with threads, grep and ugrep)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

export NEEDLE=${NEEDLE:-'[a-z]+_[0-9]+x'}
export LORVANE_OPTS=${LORVANE_OPTS:--E}
export GREP_OPTS=${GREP_OPTS:--E}
export REFERENCE=${REFERENCE:-0}
exec bash "$here/compare-find.sh" "$@"
