#!/usr/bin/env bash
# make-small-tree.sh - a deterministic tree of many small source-like files, for
# timing searches whose cost lies in the number of files and listing lines
# rather than in the bytes read.
#
# usage: make-small-tree.sh DEST [FILES] [PERCENT] [SEED]
#   DEST     directory to create (must not exist, or be empty)
#   FILES    number of files (default 10000), 100 to a directory, two levels deep
#   PERCENT  share of the files that hold the frequent literal (default 60)
#   SEED     generator seed (default 20240611); the same arguments give the same tree
#
# Each file holds 1 to 6 KiB of C-like code and comments (LF line ends). Planted:
#   rare literal      frobnicate_widget_overflow   one line in each of 12 files
#   frequent literal  check_bounds                 1 or 2 lines in PERCENT of the files
# The base text holds neither. Writes DEST.manifest.json beside the tree last, with
# the counts of files and lines for both literals; a tree without it is incomplete.
#
# With the defaults, a directory search (-d DEST -s, filter *.*) for the frequent
# literal lists about 25,000 lines (a file line, its hits and a blank line for each
# file with hits, and a "No match Found!" line for each of the others); one for the
# rare literal lists one line per file (nearly all of them "No match Found!"). A
# listing holds at most 128,000 lines, so a large tree needs a small PERCENT.
set -euo pipefail
if [ $# -lt 1 ]; then sed -n '2,23p' "$0"; exit 2; fi
exec python3 - "$@" <<'PYEOF'
import json, os, random, sys

dest = sys.argv[1].rstrip('/')
nfiles = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
percent = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20240611
if os.path.exists(dest) and os.listdir(dest):
    sys.exit(f"{dest} exists and is not empty")
os.makedirs(dest, exist_ok=True)
rng = random.Random(seed)

RARE = "frobnicate_widget_overflow"
FREQUENT = "check_bounds"
RARE_FILES = 12

WORDS = """buf len size count idx pos ptr ctx cfg opts node list map vec arr str data item key val
tmp res err ret flags mode path name file dir fd sock conn req resp msg hdr body offset width height
left right top bottom begin end start stop first last next prev head tail parent child root leaf tree
graph edge cost weight score total sum min max step delta scale factor ratio rate limit timeout retry
state status user group owner token lexer parser expr stmt decl type kind tag label color font glyph
image pixel row col cell grid table column record field entry slot bucket hash seed mask bits byte
word line text""".split()
PROSE = """the of and to in is it that for on are as with be by at this from or one not but what all
when there can an which their if will each about how up out then many some so these would other into
more two like time could no make than first been its now only way find use may long little very after
called just where most know get through back much good new write used any same right look think also
around another because does part even place well such here take why things help put different away
again number great tell say small every found still between name should home big give air line set
own under read last never left end along while might next below something thought both few those
always show large often together until form keep once life enough took sometimes need far hand high
year light parts let following being second soon story since better best across during today others
however sure means try told several change answer point buffer cache index value result pointer
handle stream thread queue stack frame layout config option parser render window event signal timer""".split()
TYPES = ["int", "unsigned", "size_t", "char *", "const char *", "void *", "bool", "double", "uint32_t", "long"]
EXTS = [".c", ".c", ".c", ".h", ".h", ".cpp", ".cpp", ".hpp", ".txt", ".md"]


def ident():
    n = rng.randint(1, 3)
    return "_".join(rng.choice(WORDS) for _ in range(n))


def comment():
    words = " ".join(rng.choice(PROSE) for _ in range(rng.randint(4, 14)))
    return f"/* {words[0].upper()}{words[1:]}. */"


def statement(indent):
    pad = "    " * indent
    kind = rng.random()
    if kind < 0.3:
        return f"{pad}{rng.choice(TYPES)} {ident()} = {ident()}({ident()}, {rng.randint(0, 4096)});"
    if kind < 0.5:
        return f"{pad}if ({ident()} {rng.choice(['<', '>', '==', '!='])} {ident()}) {{"
    if kind < 0.6:
        return f"{pad}}}"
    if kind < 0.75:
        return f"{pad}{comment()}"
    if kind < 0.85:
        return f"{pad}return {ident()};"
    if kind < 0.92:
        return ""
    return f"{pad}{ident()}->{ident()} += {ident()}[{rng.randint(0, 63)}];"


def body(target):
    lines = [f"#include \"{ident()}.h\"", ""]
    size = 20
    while size < target:
        lines.append(f"static {rng.choice(TYPES)} {ident()}({rng.choice(TYPES)} {ident()}) {{")
        for _ in range(rng.randint(4, 20)):
            lines.append(statement(rng.randint(1, 3)))
        lines.append("}")
        lines.append("")
        size = sum(len(l) + 1 for l in lines)
    return lines


rare_files = set(rng.sample(range(nfiles), min(RARE_FILES, nfiles)))
counts = {"rare": {"files": 0, "lines": 0}, "frequent": {"files": 0, "lines": 0}}
for i in range(nfiles):
    top, sub = divmod(i // 100, 10)
    folder = os.path.join(dest, f"mod{top:02d}", f"part{sub}")
    os.makedirs(folder, exist_ok=True)
    lines = body(rng.randint(1024, 6 * 1024))
    # Planted lines replace ordinary ones, away from the first two.
    free = list(range(2, len(lines)))
    if i in rare_files:
        at = free.pop(rng.randrange(len(free)))
        lines[at] = f"    {ident()} = {RARE}({ident()});"
        counts["rare"]["files"] += 1
        counts["rare"]["lines"] += 1
    if rng.random() * 100 < percent:
        for at in rng.sample(free, rng.randint(1, 2)):
            lines[at] = f"    if (!{FREQUENT}({ident()}, {rng.randint(1, 512)})) return -1;"
            counts["frequent"]["lines"] += 1
        counts["frequent"]["files"] += 1
    name = f"{ident()}_{i:05d}{rng.choice(EXTS)}"
    with open(os.path.join(folder, name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")

manifest = {
    "files": nfiles,
    "percent": percent,
    "seed": seed,
    "rare": {"needle": RARE, **counts["rare"]},
    "frequent": {"needle": FREQUENT, **counts["frequent"]},
}
with open(dest + ".manifest.json", "w") as out:
    json.dump(manifest, out, indent=2)
    out.write("\n")
print(json.dumps(manifest))
PYEOF
