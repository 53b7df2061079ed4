#!/usr/bin/env bash
# compare-formats.sh - what lorvane-find's other formats cost against the listing
# over a run that fills the listing: a tree of files holding more hit lines than
# the listing keeps (128,000), each line with two matches, searched once per
# format (grep, vimgrep, json) and once as the listing, the output going to a
# pipe as an editor or script reads it. Timed side by side by hyperfine; the
# goal for json is at most 1.2x the listing.
#
# Usage: bench/compare-formats.sh
# Environment (optional): BUILD_DIR (default build), RUNS (default 10).
set -euo pipefail

# shellcheck source=bench/lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bench_begin compare-formats hyperfine python3

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
python3 - "$tree" <<'PY'
import os, sys
tree = sys.argv[1]
for f in range(200):
    with open(os.path.join(tree, f"file{f:03}.txt"), "w") as out:
        for i in range(700):
            out.write(f"\tline {i} holds the needle here, and a needle there; caf\u00e9 {f}\n")
PY

json=$(mktemp)
cmd() { echo "$lf -q -d $tree --format=$1 needle | cat >/dev/null"; }
hyperfine -w 2 -r "$RUNS" --export-json "$json" "$(cmd listing)" "$(cmd grep)" "$(cmd vimgrep)" "$(cmd json)" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
base = r[0]["mean"]
for name, res in zip(["listing", "grep", "vimgrep", "json"], r):
    print(f"{name:8} {res['mean']:.3f} s  ratio to the listing {res['mean'] / base:.2f}")
PY
rm -f "$json"
