# shellcheck shell=bash
# What the bench scripts that time lorvane-find share (sourced): bench_begin
# NAME TOOL... sets `here` (bench/), `root`, BUILD_DIR (default build), RUNS
# (default 10) and `lf` (the build's lorvane-find), and ends the script with
# a message naming what is missing when a TOOL or the build is not there.
bench_die() {
    echo "$bench_name: $*" >&2
    exit 1
}

bench_begin() {
    bench_name=$1
    shift
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    root=$(cd "$here/.." && pwd)
    BUILD_DIR=${BUILD_DIR:-$root/build}
    RUNS=${RUNS:-10}
    lf=$BUILD_DIR/src/cli/lorvane-find
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || bench_die "'$tool' not found (bash scripts/setup bench)"
    done
    [ -x "$lf" ] || bench_die "no $lf (bash scripts/build)"
}
