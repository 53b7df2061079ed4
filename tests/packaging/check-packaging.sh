#!/usr/bin/env bash
# The packaging sources held against the program and the tools that read
# them: the manual pages lint clean, the desktop entry and the metainfo
# validate, every long option `lorvane-find --help` prints is in the manual
# page and in each shell's completion, and each shell, run with its
# completion, offers what it should (option words, folders for -d, files for
# -o and --ini, every long option). A check whose tool is not installed is
# skipped with a note; any other failure fails the test.
#
# Usage: check-packaging.sh LORVANE_FIND SOURCE_DIR PACKAGING_BUILD_DIR
#   PACKAGING_BUILD_DIR holds the manual pages and the metainfo as the build
#   made them (version and date put in).
set -uo pipefail

find_bin=$(realpath "$1")
src=$(realpath "$2")
gen=$(realpath "$3")
completions=$src/packaging/completions
man_pages=("$gen/man/lorvane-find.1")
[ -e "$gen/man/lorvane.1" ] && man_pages+=("$gen/man/lorvane.1")
metainfo=$(ls "$gen"/*.metainfo.xml 2>/dev/null | head -n 1)

work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
# What the path completions are tried on: one folder and one file.
mkdir -p "$work/tree/folder"
: >"$work/tree/notes.ini"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

# The long options the program says it has, from its own help.
mapfile -t long_options < <("$find_bin" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u)
if [ ${#long_options[@]} -eq 0 ]; then
    echo "FAIL: no long option found in '$find_bin --help'"
    exit 1
fi

failed=0
problem() {
    echo "  $*"
    failed=1
}

# --- lint and validation ----------------------------------------------------

check_man_groff() {
    local page out
    for page in "${man_pages[@]}"; do
        out=$(groff -man -ww -z "$page" 2>&1) || problem "groff failed on $page"
        [ -z "$out" ] || problem "$page: $out"
    done
}

check_man_mandoc() {
    local page out
    for page in "${man_pages[@]}"; do
        out=$(mandoc -T lint -W style "$page" 2>&1)
        [ -z "$out" ] || problem "$page: $out"
    done
}

check_desktop_entry() {
    local out
    out=$(desktop-file-validate "$src/res/lorvane.desktop" 2>&1) ||
        problem "desktop-file-validate failed"
    [ -z "$out" ] || problem "$out"
}

check_metainfo() {
    local out
    if [ -z "$metainfo" ]; then
        echo "  no metainfo in $gen (a build without the desktop program): nothing to validate"
        return
    fi
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || problem "appstreamcli failed"
    if grep -qE '^[EWI]: ' <<<"$out"; then problem "$out"; fi
}

# --- every long option documented and offered -------------------------------

# Where each file names a long option NAME: the manual page as --NAME (its
# "\-" read as "-"), bash and zsh as --NAME, fish as "-l NAME".
#   file                                       | how NAME is written
option_places=(
    "$gen/man/lorvane-find.1|--%s"
    "$completions/lorvane-find.bash|--%s"
    "$completions/_lorvane-find|--%s"
    "$completions/lorvane-find.fish|-l %s"
)

check_options_documented() {
    local row file form text option name written
    for row in "${option_places[@]}"; do
        file=${row%%|*}
        form=${row#*|}
        text=$(<"$file")
        text=" ${text//\\-/-} "
        for option in "${long_options[@]}"; do
            name=${option#--}
            # shellcheck disable=SC2059
            printf -v written -- "$form" "$name"
            [[ $text =~ [^a-z-]${written}[^a-z-] ]] ||
                problem "$(basename "$file") does not name $option"
        done
    done
}

# --- what each shell offers --------------------------------------------------

# Each shell's completion asked to complete each LINE in turn (in the tree of
# one folder and one file); prints "@@ LINE", then the words offered, one a line.
offers_bash() {
    (
        cd "$work/tree" || exit 1
        bash --norc --noprofile -c '
            source /usr/share/bash-completion/bash_completion
            source "$1"
            shift
            for COMP_LINE in "$@"; do
                echo "@@ $COMP_LINE"
                COMP_POINT=${#COMP_LINE}
                # The words as bash makes them: blanks separate, "=" is a word.
                read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
                [[ $COMP_LINE == *" " || $COMP_LINE == *= ]] && COMP_WORDS+=("")
                COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
                COMPREPLY=()
                _lorvane_find lorvane-find "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
                printf "%s\n" "${COMPREPLY[@]}"
            done' bash "$completions/lorvane-find.bash" "$@"
    )
}

offers_fish() {
    (
        cd "$work/tree" || exit 1
        # An empty completion path: never a completion installed on the machine.
        mkdir -p "$work/fish"
        fish -c '
            set -g fish_complete_path $argv[1]
            source $argv[2]
            for line in $argv[3..-1]
                echo "@@ $line"
                complete -C $line
            end' "$work/fish" "$completions/lorvane-find.fish" "$@"
    )
}

offers_zsh() {
    mkdir -p "$work/zsh"
    cp "$completions/_lorvane-find" "$work/zsh/"
    local out=$work/zsh/offered
    rm -f "$out" "$out".*
    # zsh completes only in its line editor: an interactive zsh on a
    # pseudo-terminal gets each line and a Tab, and every word its
    # completion adds is written to a file. Keys typed before the line editor
    # is ready may be thrown away, so each line waits for it.
    (
        cd "$work/tree" || exit 1
        zsh -f -c '
            zmodload zsh/zpty || exit 1
            fdir=$1 out=$2
            shift 2
            wait_for() { local i; for i in {1..1200}; do [[ -e $1 ]] && return 0; sleep 0.05; done; return 1; }
            zpty z zsh -f -i
            # Each time the line editor is ready for a line it says so in a
            # file of its own: only then may the next keys be typed.
            zpty -w z "PS1=\"\"; unsetopt AUTO_LIST AUTO_MENU; fpath=($fdir \$fpath); autoload -U compinit; compinit -u -D"
            zpty -w z "compadd() { builtin compadd -O __m \"\$@\"; print -rl -- \$__m >>$out; builtin compadd \"\$@\" }"
            zpty -w z "n=0; zle-line-init() { : >$out.ready\$((++n)) }; zle -N zle-line-init"
            n=1
            wait_for $out.ready$n || exit 1
            for line in "$@"; do
                zpty -w z "print -r -- ${(qq):-@@ $line} >>$out"
                wait_for $out.ready$((++n)) || exit 1
                # The line, a Tab, and the line wiped again.
                zpty -w z "$line"$'"'"'\t\C-u'"'"'
                wait_for $out.ready$((++n)) || exit 1
            done
            zpty -d z' zsh "$work/zsh" "$out" "$@"
    ) || problem "zsh did not complete the lines"
    [ -e "$out" ] && cat "$out"
}

normalise_offers() {
    sed -e 's/\t.*//' -e 's/=$//' -e 's/^--[a-z-]*=//' -e 's/^-d//' -e 's|/$||' -e 's|.*/||' | sort -u
}

# What completing each line must offer, and what it must not ("OPTIONS"
# stands for every long option of the help).
#   line completed            | offered              | not offered
completion_cases=(
    "lorvane-find --format=|listing grep vimgrep json|"
    "lorvane-find --format |listing grep vimgrep json|notes.ini"
    "lorvane-find --color=|auto always never|"
    "lorvane-find --color |auto always never|notes.ini"
    "lorvane-find -d |folder|notes.ini"
    "lorvane-find --dir=|folder|notes.ini"
    "lorvane-find -o |folder notes.ini|"
    "lorvane-find --output=|folder notes.ini|"
    "lorvane-find --ini=|folder notes.ini|"
    "lorvane-find --|OPTIONS|"
)

check_completion_in() {
    local shell=$1 row line wanted unwanted offered word
    local -a lines=()
    for row in "${completion_cases[@]}"; do
        lines+=("${row%%|*}")
    done
    local all
    all=$("offers_$shell" "${lines[@]}")
    for row in "${completion_cases[@]}"; do
        IFS='|' read -r line wanted unwanted <<<"$row"
        [ "$wanted" = OPTIONS ] && wanted="${long_options[*]}"
        # This line's words: from its "@@" line to the next one.
        offered=$(awk -v head="@@ $line" '/^@@ / { on = ($0 == head); next } on' <<<"$all" |
            normalise_offers)
        offered=$'\n'$offered$'\n'
        for word in $wanted; do
            [[ $offered == *$'\n'"$word"$'\n'* ]] ||
                problem "'$line' does not offer $word (offers: $(echo $offered))"
        done
        for word in $unwanted; do
            [[ $offered == *$'\n'"$word"$'\n'* ]] && problem "'$line' offers $word"
        done
    done
}

check_bash() { check_completion_in bash; }
check_fish() { check_completion_in fish; }
check_zsh() { check_completion_in zsh; }

# --- the checks ---------------------------------------------------------------

#   check                   | needs (a program, or a file) | function
checks=(
    "manual pages, groff    |groff                                     |check_man_groff"
    "manual pages, mandoc   |mandoc                                    |check_man_mandoc"
    "desktop entry          |desktop-file-validate                     |check_desktop_entry"
    "metainfo               |appstreamcli                              |check_metainfo"
    "long options documented|bash                                      |check_options_documented"
    "bash completion offers |/usr/share/bash-completion/bash_completion|check_bash"
    "fish completion offers |fish                                      |check_fish"
    "zsh completion offers  |zsh                                       |check_zsh"
)

# Whether a check can run: its program is on PATH, or its file exists.
installed() {
    if [[ $1 == /* ]]; then
        [ -e "$1" ]
    else
        command -v "$1" >/dev/null
    fi
}

any_failed=0
for row in "${checks[@]}"; do
    IFS='|' read -r name needs function <<<"$row"
    name=$(echo $name)
    needs=$(echo $needs)
    function=$(echo $function)
    if ! installed "$needs"; then
        echo "SKIP: $name ($needs is not installed: bash scripts/setup package)"
        continue
    fi
    failed=0
    "$function"
    if [ $failed -eq 0 ]; then
        echo "PASS: $name"
    else
        echo "FAIL: $name"
        any_failed=1
    fi
done
[ $any_failed -eq 0 ]
