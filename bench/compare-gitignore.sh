#!/usr/bin/env bash
# compare-gitignore.sh - a directory search that skips what Git ignores, against
# rg on its defaults (which honours .gitignore and skips hidden folders), on the
# bench corpus made a Git work tree; and the same search without any rule
# against rg with every folder searched (-uu: --no-ignore --hidden), as today's ratio.
# Each pair is timed side by side by hyperfine (ratio of means), and the files
# with hits must be the same for the two programs of a pair.
#
# usage: bench/compare-gitignore.sh
# Environment (optional): CORPUS_MB (default 1000), CORPUS_DIR (default
# bench/corpus-$CORPUS_MB), BUILD_DIR (default build), NEEDLE (default the
# corpus's rare literal), RUNS (default 10).
#
# The corpus becomes a work tree by `git init` in its root (nothing is added or
# committed: every file is untracked, so what Git ignores is what the tree's
# .gitignore says: its build/ folder and *.log files).
set -euo pipefail

# shellcheck source=bench/lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bench_begin compare-gitignore rg hyperfine git python3
CORPUS_MB=${CORPUS_MB:-1000}
CORPUS_DIR=${CORPUS_DIR:-$here/corpus-$CORPUS_MB}
NEEDLE=${NEEDLE:-frobnicate_widget_overflow}
[ -d "$CORPUS_DIR" ] || "$here/make-corpus" "$CORPUS_DIR" "$CORPUS_MB"
[ -e "$CORPUS_DIR/.git" ] || git -C "$CORPUS_DIR" init -q

files_of_lorvane() { "$lf" -q -d "$CORPUS_DIR" -s "$@" "$NEEDLE" | sed -n 's/^     File --- //p' | sort; }
files_of_rg() { rg -l "$@" -- "$NEEDLE" "$CORPUS_DIR" | sort; }
same_files() { # NAME LORVANE_OPTIONS... -- RG_OPTIONS...
    local name=$1; shift
    local lopts=() ropts=()
    while [ "$1" != "--" ]; do lopts+=("$1"); shift; done
    shift; ropts=("$@")
    if diff <(files_of_lorvane "${lopts[@]}") <(files_of_rg "${ropts[@]}") >/dev/null; then
        echo "$name: the same $(files_of_rg "${ropts[@]}" | wc -l) files with hits"
    else
        echo "$name: the files with hits DIFFER:"
        diff <(files_of_lorvane "${lopts[@]}") <(files_of_rg "${ropts[@]}") | head -10
        return 1
    fi
}

same_files "git-ignore" --git-ignore --
same_files "everything" --hidden -- --no-ignore --hidden

ratio() { # NAME LORVANE_COMMAND RG_COMMAND
    local json
    json=$(mktemp)
    hyperfine -N -w 2 -r "$RUNS" --export-json "$json" "$2" "$3" >/dev/null
    python3 - "$1" "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[2]))["results"]
print(f"{sys.argv[1]}: lorvane-find {r[0]['mean']:.3f} s, rg {r[1]['mean']:.3f} s: ratio {r[0]['mean'] / r[1]['mean']:.2f}")
PY
    rm -f "$json"
}
ratio "git-ignore vs rg's defaults" "$lf -q -d $CORPUS_DIR -s --git-ignore $NEEDLE" "rg $NEEDLE $CORPUS_DIR"
ratio "no rules vs rg -uu" "$lf -q -d $CORPUS_DIR -s --hidden $NEEDLE" "rg -uu $NEEDLE $CORPUS_DIR"
