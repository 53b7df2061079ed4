# Helpers for the end-to-end checks that drive lorvane under a virtual X
# server by keyboard (sourced by tests/e2e/check-*). No window manager runs:
# a window gets the keyboard only when the program gives it.
#
# The caller sets `work` (a scratch folder) and `check` (its name, for
# messages) before calling start_x.

# Starts a virtual X server on a display number of its own (others may run
# one too) and exports DISPLAY; its pid is in `xvfb`.
start_x() {
    Xvfb -displayfd 5 -screen 0 1024x768x24 5>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 40); do
        [ -s "$work/display" ] && break
        sleep 0.25
    done
    if [ ! -s "$work/display" ]; then
        echo "$check: the virtual X server did not start" >&2
        exit 2
    fi
    DISPLAY=:$(tr -d '\n' <"$work/display")
    export DISPLAY
}

# Waits up to 10 s for a visible window whose title matches $1; prints its id.
wait_window() {
    local id=""
    for _ in $(seq 1 40); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.25
    done
    return 1
}

# Waits up to 5 s for every window whose title matches $1 to go.
gone() {
    for _ in $(seq 1 20); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.25
    done
    return 1
}

# Whether a visible window's title matches $1.
shown() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# The text of window $1 in the screenshot $2, read by OCR, on one line.
read_window() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    convert "$2" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace gray -resize 300% png:- |
        tesseract stdin stdout --psm 6 2>/dev/null | tr '\n' ' ' | tr -s ' '
}

# CPU time of process $1 in clock ticks (user + system, all threads).
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# Whether window $1 has the keyboard focus (after a box it opened closed, the
# program gives it back: no window manager would).
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]
}
