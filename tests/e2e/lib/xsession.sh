# shellcheck shell=bash disable=SC2034,SC2317  # variables and functions for the sourcing checks
# Helpers for the end-to-end checks that drive lorvane under a virtual X
# server by keyboard (sourced by tests/e2e/check-* and screenshot-midrun). No
# window manager runs: a window gets the keyboard only when the program gives
# it.
#
# A check calls e2e_begin first, then start_x; it keeps the program's pid in
# `app` and those of other programs it started in the background in
# `helpers`, so that the cleanup stops them. Waits poll a condition with a
# generous limit rather than sleeping a fixed time, so a slow or busy machine
# only makes a check slower.

# e2e_begin NAME PREFIX: installs what the checks need, makes a scratch
# folder `work` and a home of its own (HOME and the XDG folders inside it, so
# nothing of the user's settings is read or written), and stops the program
# and the X server on exit. A check that fails leaves a screenshot of the
# whole screen as PREFIX-at-exit.png.
e2e_begin() {
    check=$1
    shots=$2
    bash scripts/setup e2e
    mkdir -p "$(dirname "$shots")"
    work=$(mktemp -d "${TMPDIR:-/tmp}/lorvane-$check.XXXXXX")
    export HOME=$work/home
    export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
    export XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/lorvane" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The program talks to this X server alone: no session bus, no Wayland.
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
    app=""
    xvfb=""
    helpers=()
    trap e2e_cleanup EXIT
    # A stop from outside (the runner's time limit) still cleans up.
    trap 'exit 143' TERM
    trap 'exit 130' INT
}

e2e_cleanup() {
    local rc=$?
    if [ "$rc" -ne 0 ] && [ -n "$xvfb" ]; then
        import -window root "$shots-at-exit.png" 2>/dev/null &&
            echo "$check: the screen at exit: $shots-at-exit.png" >&2
    fi
    stop_app
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
    return "$rc"
}

# The program's path in the build BUILD_DIR (default build), which the
# caller has built; exits 2 when it is not there.
program() {
    local dir=${BUILD_DIR:-build}/src/$1
    if [ ! -x "$dir/$2" ]; then
        echo "$check: no $dir/$2; build first (bash scripts/build)" >&2
        exit 2
    fi
    echo "$(cd "$dir" && pwd)/$2"
}

# Starts a virtual X server on a display number it picks itself (a free one:
# others may run servers too) and exports DISPLAY; its pid is in `xvfb`. The
# pointer is parked in the screen's bottom right corner, off the windows, so
# keys reach only the window that has the keyboard focus, never one that
# merely lies under the pointer. The server never resets: by default it
# would when its last client leaves, and a client that connects meanwhile
# (the program, just after xdotool's first call) is turned away.
start_x() {
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    local deadline=$((SECONDS + 30))
    while [ ! -s "$work/display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            echo "$check: the virtual X server did not start" >&2
            cat "$work/xvfb.log" >&2
            exit 2
        fi
        sleep 0.1
    done
    DISPLAY=:$(tr -d '\n' <"$work/display")
    export DISPLAY
    xdotool mousemove 1023 767
}

# Stops the program (if it runs) and waits for it.
stop_app() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        app=""
    fi
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until
# it succeeds (true) or SECONDS have passed (false).
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The id of the first visible window whose title matches $1 (false if none).
visible_window() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && echo "$id"
}

# Whether a visible window's title matches $1.
shown() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

not_shown() {
    ! shown "$1"
}

# Waits up to $2 seconds (default 30) for a visible window whose title
# matches $1; prints its id.
wait_window() {
    local limit=${2:-30} deadline id
    deadline=$((SECONDS + limit))
    until id=$(visible_window "$1"); do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    echo "$id"
}

# Waits up to $2 seconds (default 30) for every window whose title matches
# $1 to go.
gone() {
    wait_until "${2:-30}" not_shown "$1"
}

# Whether window $1 has the keyboard focus.
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]
}

# Waits up to $2 seconds (default 10) for window $1 to get the keyboard
# (after a box it opened closed, the program gives it back: no window manager
# would).
wait_focus() {
    wait_until "${2:-10}" has_focus "$1"
}

# Waits up to 30 s for a visible window whose title matches $1 to have the
# keyboard, so that keys pressed next reach it; prints its id.
wait_keyboard() {
    local id
    id=$(wait_window "$1") || return 1
    wait_focus "$id" 30 || return 1
    echo "$id"
}

# Gives window $1 the keyboard, as a click on it would (the program's main
# window does not take it by itself when it opens on a listing, and nobody
# hands it over when a dialog closes: no window manager runs).
give_keyboard() {
    xdotool windowfocus --sync "$1"
    wait_focus "$1" 30
}

# Waits up to $2 seconds (default 30) for file $1 to hold at least $3 lines
# (default 1).
wait_lines() {
    local file=$1 limit=${2:-30} lines=${3:-1}
    has_lines() { [ -f "$file" ] && [ "$(wc -l <"$file")" -ge "$lines" ]; }
    wait_until "$limit" has_lines
}

# The text of window $1 in the screenshot $2, read by OCR, on one line.
read_window() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    convert "$2" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace gray -resize 300% png:- |
        tesseract stdin stdout --psm 6 2>/dev/null | tr '\n' ' ' | tr -s ' '
}

# Status pane 0 (the left part of the status bar) of the main window $1 in
# the screenshot $2, read by OCR.
status_text() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    convert "$2" -crop "$((WIDTH * 2 / 5))x20+$((X + 2))+$((Y + HEIGHT - 22))" +repage \
        -colorspace gray -resize 400% png:- | tesseract stdin stdout --psm 7 2>/dev/null |
        tr '\n' ' ' | tr -s ' '
}

# ocr_has TEXT EXPECTED: whether TEXT (read by OCR) holds EXPECTED, letter
# case, punctuation and blanks aside, with at most one misread character in
# eight (OCR confuses l, I and 1, or drops a letter now and then; a different
# message is still far off).
ocr_has() {
    python3 - "$1" "$2" <<'EOF'
import re, sys

def norm(s):
    return " ".join(re.sub(r"[^0-9a-z]+", " ", s.lower()).split())

text, want = norm(sys.argv[1]), norm(sys.argv[2])
# The fewest edits that turn `want` into some part of `text`.
row = [0] * (len(text) + 1)
for i, w in enumerate(want, 1):
    prev, row = row, [i] + [0] * len(text)
    for j, t in enumerate(text, 1):
        row[j] = min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (w != t))
sys.exit(0 if want and min(row) <= max(1, len(want) // 8) else 1)
EOF
}

# make_linked_tree DIR: a tree whose search is several seconds of a regular
# expression's work, not the disk's: one file of 12,000 lines of words with
# three hits of `linked_pattern`, linked 2,000 times into twenty folders
# (d0/f000.txt to d19/f099.txt). The same on every run.
linked_pattern='[a-z]+ [a-z]+ ne+dle'
make_linked_tree() {
    python3 - "$1" <<'EOF'
import os, random, sys
tree = sys.argv[1]
rng = random.Random(7)
words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi".split()
lines = [" ".join(rng.choice(words) for _ in range(7)) for _ in range(12000)]
for k in range(3):
    lines[rng.randrange(len(lines))] += " needle here"
first = os.path.join(tree, "d0", "f000.txt")
os.makedirs(os.path.dirname(first))
with open(first, "w") as f:
    f.write("\n".join(lines) + "\n")
for d in range(20):
    os.makedirs(os.path.join(tree, f"d{d}"), exist_ok=True)
    for n in range(100):
        path = os.path.join(tree, f"d{d}", f"f{n:03d}.txt")
        if path != first:
            os.link(first, path)
EOF
}

# CPU time of process $1 in clock ticks (user + system, all threads).
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# idle_after SECONDS: waits until the program has used less than a tenth of
# a core for two half-second intervals in a row, at most SECONDS; prints the
# CPU seconds it used meanwhile. False on timeout.
idle_after() {
    local limit=$1 t0 t1 quiet=0 start hz deadline
    hz=$(getconf CLK_TCK)
    start=$(cpu_ticks "$app")
    deadline=$((SECONDS + limit))
    while [ "$quiet" -lt 2 ]; do
        t0=$(cpu_ticks "$app")
        sleep 0.5
        t1=$(cpu_ticks "$app")
        if [ $((t1 - t0)) -le $((hz / 20)) ]; then
            quiet=$((quiet + 1))
        else
            quiet=0
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
    awk -v d=$(($(cpu_ticks "$app") - start)) -v hz="$hz" 'BEGIN {printf "%.1f", d / hz}'
}

die() {
    echo "$check: $*" >&2
    x_state >&2
    exit 2
}

# What the X server looks like, for a check that could not drive the program.
x_state() {
    [ -n "$xvfb" ] || return 0
    local n=${DISPLAY#:}
    echo "X server: pid $xvfb ($(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone)) on $DISPLAY;" \
        "lock: $(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock" || echo none);" \
        "socket: $(ls -l --time-style=+%T.%N "/tmp/.X11-unix/X$n" 2>&1)"
    python3 - "$n" <<'EOF' || true
import socket, sys
n = sys.argv[1]
for name, addr in (("abstract", "\0/tmp/.X11-unix/X" + n), ("file", "/tmp/.X11-unix/X" + n)):
    s = socket.socket(socket.AF_UNIX)
    try:
        s.connect(addr)
        print(f"X server: the {name} socket answers")
    except OSError as e:
        print(f"X server: the {name} socket: {e}")
    finally:
        s.close()
EOF
    sed 's/^/X server log: /' "$work/xvfb.log"
}

failed=0
fail() {
    echo "$check: $*" >&2
    failed=1
}
