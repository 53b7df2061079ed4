# fish completion for lorvane-find

# Matching
complete -c lorvane-find -s c -l match-case -d 'Match letter case exactly'
complete -c lorvane-find -s w -l whole-word -d 'Match whole words only'
complete -c lorvane-find -s W -l wildcards -d '* and ? are wild cards'
complete -c lorvane-find -s E -l regexp -d 'LORVANE is a regular expression'
complete -c lorvane-find -s u -l unix-file -d 'With -E: $ stands for a line feed alone'

# Choosing files
# The folders that complete the token after "--dir=" or "-d", as fish puts
# that prefix back in front of them.
complete -c lorvane-find -s d -l dir -x -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^(--dir=|-d)" ""))' -d 'Search the files of a directory'
complete -c lorvane-find -s f -l filter -x -d 'File filter for -d (*.c;*.h)'
complete -c lorvane-find -s s -l subdirs -d 'With -d: search sub-directories too'
complete -c lorvane-find -s x -l exclude -x -d 'With -d: leave out what the patterns name'
complete -c lorvane-find -l git-ignore -d 'With -d: leave out what Git ignores'
complete -c lorvane-find -l hidden -d 'With -d: search folders whose names begin with .'

# Output
complete -c lorvane-find -l format -x -a 'listing grep vimgrep json' -d 'What is written'
complete -c lorvane-find -s A -l after-context -x -d 'Lines after each matched line'
complete -c lorvane-find -s B -l before-context -x -d 'Lines before each matched line'
complete -c lorvane-find -s C -l context -x -d 'Lines before and after each matched line'
complete -c lorvane-find -l color -x -a 'auto always never' -d 'Colour the match, the path and the line number'
complete -c lorvane-find -s t -l expand-tab -x -d 'Spaces per tab in listed lines, 1 to 24'
complete -c lorvane-find -s o -l output -r -F -d 'Save the listing to a file'
complete -c lorvane-find -s P -l pcre -d 'LORVANE is a Perl-compatible regular expression'
complete -c lorvane-find -l no-misses -d 'Leave the files without a match out of the failure list'
complete -c lorvane-find -s q -l quiet -d 'No progress line on standard error'

# Other options
complete -c lorvane-find -l ini -r -F -d 'Settings file to read preferences from'
complete -c lorvane-find -s j -l threads -x -d 'Reader threads that read files ahead'
complete -c lorvane-find -s h -l help -d 'Show the options'
complete -c lorvane-find -l version -d 'Show the version'
