# bash completion for lorvane-find                         -*- shell-script -*-
# Installed as bash-completion/completions/lorvane-find, loaded on demand.

_lorvane_find() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
    -d | --dir)
        _filedir -d
        return
        ;;
    -o | --output | --ini)
        _filedir
        return
        ;;
    --format)
        COMPREPLY=($(compgen -W 'listing grep vimgrep json' -- "$cur"))
        return
        ;;
    --color)
        COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
        return
        ;;
    # Values nothing can be offered for: patterns and numbers.
    -f | --filter | -x | --exclude | -t | --expand-tab | -j | --threads | \
        -A | --after-context | -B | --before-context | -C | --context)
        return
        ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--match-case --whole-word --wildcards --regexp --pcre
            --unix-file --dir= --filter= --subdirs --exclude= --git-ignore --hidden
            --format= --after-context= --before-context= --context= --color=
            --expand-tab= --output= --ini= --threads= --no-misses --quiet --help --version' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    # The LORVANE and then the files to search.
    _filedir
} &&
    complete -F _lorvane_find lorvane-find
