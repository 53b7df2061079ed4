/*
 * Turns lorvane-find's command-line words into an SFindOptions and a refusal message.
 * ParseFindOptions puts a program name in front of the words and runs getopt_long over them. It
 * passes each option to TakeOption, which sets a field or returns a reason, and the first reason
 * ends the parse. Operands then become the search text and absolute file paths. CheckCombinations
 * last refuses pairs the criteria dialog would not allow. FindUsageText is the help text for the
 * same options.
 */
#include "cli/CliOptions.h"

#include "platform/Paths.h"

#include <getopt.h>

namespace {

// The long names getopt_long knows, ended by the all-null entry it needs. The letters g, H, M, i,
// F, K and V are not in the short-option string, so those options work only by their long names; a
// typed -g is an unknown option. --color and --colour both give 'K'.
const option kLongOptions[] = {
    {"match-case", no_argument, nullptr, 'c'},
    {"whole-word", no_argument, nullptr, 'w'},
    {"wildcards", no_argument, nullptr, 'W'},
    {"regexp", no_argument, nullptr, 'E'},
    {"pcre", no_argument, nullptr, 'P'},
    {"unix-file", no_argument, nullptr, 'u'},
    {"dir", required_argument, nullptr, 'd'},
    {"filter", required_argument, nullptr, 'f'},
    {"subdirs", no_argument, nullptr, 's'},
    {"exclude", required_argument, nullptr, 'x'},
    {"git-ignore", no_argument, nullptr, 'g'},
    {"hidden", no_argument, nullptr, 'H'},
    {"no-misses", no_argument, nullptr, 'M'},
    {"expand-tab", required_argument, nullptr, 't'},
    {"output", required_argument, nullptr, 'o'},
    {"ini", required_argument, nullptr, 'i'},
    {"threads", required_argument, nullptr, 'j'},
    {"format", required_argument, nullptr, 'F'},
    {"after-context", required_argument, nullptr, 'A'},
    {"before-context", required_argument, nullptr, 'B'},
    {"context", required_argument, nullptr, 'C'},
    {"color", required_argument, nullptr, 'K'},
    {"colour", required_argument, nullptr, 'K'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A decimal number from `nLow` to `nHigh` of at most `nMaxDigits` digits.
std::optional<int> ParseNumber(const std::string& text, std::size_t nMaxDigits, int nLow,
                               int nHigh) {
    // Capping the digits keeps the sum below int overflow: seven digits reach at most 9999999. An
    // empty text is refused, and so is any sign, so "+5" and "-1" both fail. With 2 digits and 1
    // to 24, "08" gives 8 and "25" is refused.
    if (text.empty() || text.size() > nMaxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < nLow || value > nHigh)
        return std::nullopt;
    return value;
}

// The value of the word `text` among `words`.
template <class E>
std::optional<E> ParseWord(const std::string& text,
                           std::initializer_list<std::pair<const char*, E>> words) {
    // The comparison is exact and case-sensitive, so "JSON" matches nothing and gives nullopt.
    for (const auto& [word, value] : words) {
        if (text == word)
            return value;
    }
    return std::nullopt;
}

// The combinations the criteria dialog never allows, and options that only
// make sense with others.
std::string CheckCombinations(const SFindOptions& o) {
    // Only the first rule that fails is reported, so the order sets the message. -P also sets
    // bRegExp, so the -P rules come before the -E ones. With them first, -P -w reads "-w cannot be
    // combined with -P" and not the -W or -E message.
    if (o.bPcre && o.bWholeWord)
        return "-w cannot be combined with -P";
    if (o.bPcre && o.bWildCards)
        return "-W and -P cannot be combined";
    if (o.bPcre && o.bUnixFile)
        return "-u has no meaning with -P (its $ meets LF and CR LF line ends alike)";
    if (o.bWholeWord && (o.bWildCards || o.bRegExp))
        return "-w cannot be combined with -W or -E";
    if (o.bWildCards && o.bRegExp)
        return "-W and -E cannot be combined";
    if (o.bUnixFile && !o.bRegExp)
        return "-u needs -E";
    if (!o.strDir && o.bSubDirs)
        return "-s needs -d";
    if (!o.strDir && o.strFilter)
        return "-f needs -d";
    if (!o.strDir && o.strExclude)
        return "-x needs -d";
    if (!o.strDir && o.bGitIgnore)
        return "--git-ignore needs -d";
    if (!o.strDir && o.bHidden)
        return "--hidden needs -d";
    // The start directory is made absolute only when it is not empty, so an empty --dir= still
    // reaches this rule.
    if (o.strDir && o.strDir->empty())
        return "Start directory may NOT be empty!";
    if (o.strFilter && o.strFilter->empty())
        return "Must define a file filter!";
    // Only the listing format may be saved with -o; grep, vimgrep and json with -o are refused
    // here.
    if (o.strOutput && o.eFormat != EOutputFormat::Listing)
        return "-o saves the listing; other formats go to standard output (use > FILE)";
    return {};
}

} // namespace

namespace {

// Takes one option `opt` (with its value `arg`, if any) into `o`. `written`
// is the option as the command line wrote it, for messages. Returns the
// reason the option is refused, or an empty text.
std::string TakeOption(int opt, const char* arg, const std::string& written,
                       const std::string& strCurrentDir, SFindOptions& o) {
    // Flags are set, never toggled, so a repeated flag changes nothing. A value option given twice
    // keeps the later value, except -x, which gathers its values.
    switch (opt) {
    case 'c':
        o.bMatchCase = true;
        break;
    case 'w':
        o.bWholeWord = true;
        break;
    case 'W':
        o.bWildCards = true;
        break;
    case 'E':
        o.bRegExp = true;
        break;
    // -P implies -E, so every rule that needs -E also counts -P.
    case 'P':
        o.bRegExp = true;
        o.bPcre = true;
        break;
    case 'u':
        o.bUnixFile = true;
        break;
    case 'd':
        o.strDir = arg;
        break;
    case 'f':
        o.strFilter = arg;
        break;
    case 's':
        o.bSubDirs = true;
        break;
    case 'x':
        // Each -x is joined to the earlier ones with ';'. For example -x build/ -x '*.min.js'
        // gives "build/;*.min.js".
        o.strExclude = o.strExclude ? *o.strExclude + ";" + arg : std::string(arg);
        break;
    case 'g':
        o.bGitIgnore = true;
        break;
    case 'H':
        o.bHidden = true;
        break;
    case 'M':
        o.bNoMisses = true;
        break;
    case 't':
        // A refused value leaves nExpandTab empty, but the parse stops with the message anyway.
        o.nExpandTab = ParseNumber(arg, 2, 1, 24);
        if (!o.nExpandTab)
            return "-t needs a number from 1 to 24, not '" + std::string(arg) + "'";
        break;
    case 'j':
        o.nThreads = ParseNumber(arg, 2, 1, kMaxReaderThreads);
        if (!o.nThreads)
            return "-j needs a number from 1 to " + std::to_string(kMaxReaderThreads) + ", not '" +
                   std::string(arg) + "'";
        break;
    // Only -o refuses an empty name here; an empty --ini value goes on to MakeAbsolutePath.
    case 'o':
        if (*arg == '\0')
            return "-o needs a file name, not ''";
        o.strOutput = MakeAbsolutePath(arg, strCurrentDir);
        break;
    case 'i':
        o.strIniFile = MakeAbsolutePath(arg, strCurrentDir);
        break;
    case 'F':
        if (auto format = ParseWord<EOutputFormat>(arg, {{"listing", EOutputFormat::Listing},
                                                         {"grep", EOutputFormat::Grep},
                                                         {"vimgrep", EOutputFormat::VimGrep},
                                                         {"json", EOutputFormat::Json}}))
            o.eFormat = *format;
        else
            return "--format needs listing, grep, vimgrep or json, not '" + std::string(arg) + "'";
        break;
    case 'A':
    case 'B':
    // -C sets both counts, -A only the after count and -B only the before count. Options apply in
    // order, so "-C 3 -A 1" gives 3 before and 1 after.
    case 'C': {
        const std::optional<int> count = ParseNumber(arg, 7, 0, kMaxContextLines);
        if (!count)
            return "-" + std::string(1, static_cast<char>(opt)) + " needs a number from 0 to " +
                   std::to_string(kMaxContextLines) + ", not '" + std::string(arg) + "'";
        if (opt != 'A')
            o.nBefore = count;
        if (opt != 'B')
            o.nAfter = count;
        break;
    }
    case 'K':
        if (auto when = ParseWord<EColorWhen>(arg, {{"auto", EColorWhen::Auto},
                                                    {"always", EColorWhen::Always},
                                                    {"never", EColorWhen::Never}}))
            o.eColor = *when;
        else
            return "--color needs auto, always or never, not '" + std::string(arg) + "'";
        break;
    case 'q':
        o.bQuiet = true;
        break;
    case 'h':
        o.bHelp = true;
        break;
    case 'V':
        o.bVersion = true;
        break;
    // getopt_long returns ':' for a missing value only because the short-option string begins with
    // ':'.
    case ':':
        return "option '" + written + "' needs a value";
    // Unknown options come here as '?', named either by their letter or as written.
    default:
        return "unknown option '" + written + "'";
    }
    return {};
}

} // namespace

// storage keeps the strings alive for as long as argv points into them. The program name fills
// argv[0], which getopt_long never treats as an option.
SParseResult ParseFindOptions(const std::vector<std::string>& args,
                              const std::string& strCurrentDir) {
    SParseResult result;
    SFindOptions& o = result.options;
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.push_back("lorvane-find");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // With GNU getopt an optind of 0, unlike 1, also resets its internal state. opterr = 0 keeps
    // getopt from printing, so only the returned reason is shown.
    optind = 0; // a fresh scan, also when called more than once
    opterr = 0;
    const int argc = static_cast<int>(storage.size());
    int opt;
    // getopt_long permutes the operands behind the options, so the two may be
    // mixed; "--" ends the options.
    while ((opt = getopt_long(argc, argv.data(), ":cwWEPud:f:sx:t:o:j:A:B:C:qh", kLongOptions,
                              nullptr)) != -1) {
        // An unknown short option is named by itself, anything else as written.
        const std::string written = opt == '?' && optopt != 0
                                        ? "-" + std::string(1, static_cast<char>(optopt))
                                        : std::string(argv[optind - 1]);
        // The first refusal returns at once with the options taken so far, and the words after it
        // are not scanned.
        result.strError = TakeOption(opt, optarg, written, strCurrentDir, o);
        if (!result.strError.empty())
            return result;
    }
    // Help and version need no operand and skip the combination checks, so "--help -w -P" is
    // accepted.
    if (o.bHelp || o.bVersion)
        return result;
    // After the scan, getopt_long has moved every operand to the positions from optind to argc.
    if (optind >= argc) {
        result.strError = "missing LORVANE";
        return result;
    }
    // The first operand is the search text and is kept exactly as given. The later operands are
    // file paths made absolute against strCurrentDir.
    o.strLorvane = argv[optind++];
    for (; optind < argc; ++optind)
        o.arrFiles.push_back(MakeAbsolutePath(argv[optind], strCurrentDir));
    if (o.strDir && !o.strDir->empty())
        o.strDir = MakeAbsolutePath(*o.strDir, strCurrentDir);
    // An empty strError means the options were accepted.
    result.strError = CheckCombinations(o);
    return result;
}

// The help text is fixed and describes the short and long names of kLongOptions and the
// short-option string, so it must be changed along with them.
std::string FindUsageText() {
    return "Usage: lorvane-find [OPTIONS] LORVANE [FILE...]\n"
           "Search the FILEs (or a directory tree) for LORVANE and write the listing.\n"
           "\n"
           "  -c, --match-case       match letter case exactly\n"
           "  -w, --whole-word       match whole words only (a space on each side)\n"
           "  -W, --wildcards        * and ? are wild cards\n"
           "  -E, --regexp           LORVANE is a regular expression\n"
           "  -P, --pcre             LORVANE is a Perl-compatible regular expression (PCRE2;\n"
           "                         implies -E): UTF-8 characters, look-around, back-\n"
           "                         references, \\n for a line feed; ^ and $ meet every\n"
           "                         line's start and end (LF or CR LF)\n"
           "  -u, --unix-file        with -E (not -P): $ stands for a line feed alone\n"
           "  -d, --dir=DIR          search the files of DIR that pass the filter\n"
           "  -f, --filter=LIST      file filter for -d, patterns separated by ; or , (default "
           "*.*)\n"
           "  -s, --subdirs          with -d: search sub-directories too\n"
           "  -x, --exclude=LIST     with -d: leave out what the patterns name (; or , between\n"
           "                         them; may be given again): NAME a file or folder name\n"
           "                         (node_modules, *.min.js), NAME/ folders only (build/),\n"
           "                         A/B a path below DIR (docs/old/*); * ? wild, case ignored\n"
           "      --git-ignore       with -d: leave out what Git ignores in a work tree (its\n"
           "                         .gitignore files, .git/info/exclude, the global excludes)\n"
           "      --hidden           with -d: search folders whose names begin with . too\n"
           "                         (never .git)\n"
           "      --no-misses        leave the files searched without a match (\"No match\n"
           "                         Found!\") out of the listing's failure list\n"
           "  -t, --expand-tab=N     spaces per tab in listed lines, 1 to 24\n"
           "  -o, --output=FILE      save the listing to FILE (CR LF lines) instead of stdout\n"
           "      --ini=FILE         settings file to read preferences from\n"
           "  -j, --threads=N        reader threads that read files ahead of the search; 1 reads\n"
           "                         them in the search's own thread (default: online cores, at "
           "most 4)\n"
           "      --format=FORMAT    what is written: listing (the default), grep (PATH:LINE:TEXT\n"
           "                         per matched line), vimgrep (PATH:LINE:COLUMN:TEXT) or json\n"
           "                         (JSON Lines: begin, match, context, end, summary, failure)\n"
           "  -A, --after-context=N  N lines after each hit (grep, vimgrep, json; the listing\n"
           "                         ignores context options)\n"
           "  -B, --before-context=N N lines before each hit (grep, vimgrep, json)\n"
           "  -C, --context=N        N lines before and after each hit (grep, vimgrep, json)\n"
           "      --color=WHEN       colour the match, the path and the line number: auto (on\n"
           "                         a terminal, unless NO_COLOR is set), always or never;\n"
           "                         GREP_COLORS is read as grep reads it\n"
           "  -q, --quiet            no progress line on standard error\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "\n"
           "With -d, what -x, --git-ignore and the hidden-folder rule left out is said on\n"
           "standard error when nothing was found.\n"
           "\n"
           "In the grep, vimgrep and json formats a line is given as it stands in the file\n"
           "(tabs kept, never cut, no line end; json keeps the line end as the file has it);\n"
           "files without a match give nothing, and the files that could not be searched are\n"
           "named on standard error (\"lorvane-find: PATH: REASON\"; in json a failure\n"
           "message). COLUMN is the 1-based byte column of the match.\n"
           "\n"
           "Exit status: 0 when a line was listed, 1 when none was, 2 for a refused\n"
           "command line or LORVANE, 130 after Ctrl+C.\n";
}
