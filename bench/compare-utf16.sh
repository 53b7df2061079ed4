#!/usr/bin/env bash
# compare-utf16.sh - a tree of 1,000 files of 100 KB in UTF-16 (with their
# mark) against the same tree in UTF-8: lorvane-find converts each UTF-16 file
# before searching it; the goal is at most 3x the UTF-8 tree's time. rg on the
# UTF-8 tree is shown beside it.
#
# Usage: bench/compare-utf16.sh
# Environment (optional): BUILD_DIR (default build), RUNS (default 10).
set -euo pipefail

# shellcheck source=bench/lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bench_begin compare-utf16 hyperfine python3 rg

trees=$(mktemp -d)
trap 'rm -rf "$trees"' EXIT
python3 - "$trees" <<'PY'
import codecs, os, random, sys
root = sys.argv[1]
random.seed(1)
words = ["alpha", "beta", "gamma", "delta", "value", "count", "Привет", "naïve", "data", "line"]
for kind in ("utf8", "utf16"):
    os.makedirs(os.path.join(root, kind))
for f in range(1000):
    lines = []
    size = 0
    while size < 50000:
        line = " ".join(random.choice(words) for _ in range(8))
        if random.random() < 0.001:
            line += " rareneedle"
        lines.append(line)
        size += len(line) + 1
    text = "\n".join(lines) + "\n"
    with open(os.path.join(root, "utf8", f"f{f:04}.txt"), "w", encoding="utf-8") as out:
        out.write(text)
    with open(os.path.join(root, "utf16", f"f{f:04}.txt"), "wb") as out:
        out.write(codecs.BOM_UTF16_LE + text.encode("utf-16-le"))
PY
du -sh "$trees"/utf8 "$trees"/utf16
json=$(mktemp)
hyperfine -N -w 2 -r "$RUNS" --export-json "$json" \
    "$lf -q -d $trees/utf8 rareneedle" "$lf -q -d $trees/utf16 rareneedle" "rg rareneedle $trees/utf8" >/dev/null
python3 - "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(f"UTF-8 tree  {r[0]['mean']:.3f} s")
print(f"UTF-16 tree {r[1]['mean']:.3f} s: {r[1]['mean'] / r[0]['mean']:.2f}x the UTF-8 tree")
print(f"rg, UTF-8   {r[2]['mean']:.3f} s: lorvane-find {r[0]['mean'] / r[2]['mean']:.2f}x rg")
PY
rm -f "$json"
