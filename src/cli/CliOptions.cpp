#include "cli/CliOptions.h"

#include "platform/Paths.h"

#include <getopt.h>

namespace {

const option kLongOptions[] = {
    {"match-case", no_argument, nullptr, 'c'},
    {"whole-word", no_argument, nullptr, 'w'},
    {"wildcards", no_argument, nullptr, 'W'},
    {"regexp", no_argument, nullptr, 'E'},
    {"unix-file", no_argument, nullptr, 'u'},
    {"dir", required_argument, nullptr, 'd'},
    {"filter", required_argument, nullptr, 'f'},
    {"subdirs", no_argument, nullptr, 's'},
    {"expand-tab", required_argument, nullptr, 't'},
    {"output", required_argument, nullptr, 'o'},
    {"ini", required_argument, nullptr, 'i'},
    {"threads", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A decimal number from `nLow` to `nHigh` of at most two digits.
std::optional<int> ParseSmallNumber(const std::string& text, int nLow, int nHigh) {
    if (text.empty() || text.size() > 2)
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

// The combinations the criteria dialog never allows, and options that only
// make sense with others.
std::string CheckCombinations(const SFindOptions& o) {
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
    if (o.strDir && o.strDir->empty())
        return "Start directory may NOT be empty!";
    if (o.strFilter && o.strFilter->empty())
        return "Must define a file filter!";
    return {};
}

} // namespace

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

    optind = 0; // a fresh scan, also when called more than once
    opterr = 0;
    const int argc = static_cast<int>(storage.size());
    int opt;
    // getopt_long permutes the operands behind the options, so the two may be
    // mixed; "--" ends the options.
    while ((opt = getopt_long(argc, argv.data(), ":cwWEud:f:st:o:j:qh", kLongOptions, nullptr)) !=
           -1) {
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
        case 'u':
            o.bUnixFile = true;
            break;
        case 'd':
            o.strDir = optarg;
            break;
        case 'f':
            o.strFilter = optarg;
            break;
        case 's':
            o.bSubDirs = true;
            break;
        case 't':
            o.nExpandTab = ParseSmallNumber(optarg, 1, 24);
            if (!o.nExpandTab) {
                result.strError =
                    "-t needs a number from 1 to 24, not '" + std::string(optarg) + "'";
                return result;
            }
            break;
        case 'j':
            o.nThreads = ParseSmallNumber(optarg, 1, kMaxReaderThreads);
            if (!o.nThreads) {
                result.strError = "-j needs a number from 1 to " +
                                  std::to_string(kMaxReaderThreads) + ", not '" +
                                  std::string(optarg) + "'";
                return result;
            }
            break;
        case 'o':
            if (*optarg == '\0') {
                result.strError = "-o needs a file name, not ''";
                return result;
            }
            o.strOutput = MakeAbsolutePath(optarg, strCurrentDir);
            break;
        case 'i':
            o.strIniFile = MakeAbsolutePath(optarg, strCurrentDir);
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
        case ':':
            result.strError = "option '" + std::string(argv[optind - 1]) + "' needs a value";
            return result;
        default:
            result.strError =
                optopt != 0 ? "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"
                            : "unknown option '" + std::string(argv[optind - 1]) + "'";
            return result;
        }
    }
    if (o.bHelp || o.bVersion)
        return result;
    if (optind >= argc) {
        result.strError = "missing LORVANE";
        return result;
    }
    o.strLorvane = argv[optind++];
    for (; optind < argc; ++optind)
        o.arrFiles.push_back(MakeAbsolutePath(argv[optind], strCurrentDir));
    if (o.strDir && !o.strDir->empty())
        o.strDir = MakeAbsolutePath(*o.strDir, strCurrentDir);
    result.strError = CheckCombinations(o);
    return result;
}

std::string FindUsageText() {
    return "Usage: lorvane-find [OPTIONS] LORVANE [FILE...]\n"
           "Search the FILEs (or a directory tree) for LORVANE and write the listing.\n"
           "\n"
           "  -c, --match-case       match letter case exactly\n"
           "  -w, --whole-word       match whole words only (a space on each side)\n"
           "  -W, --wildcards        * and ? are wild cards\n"
           "  -E, --regexp           LORVANE is a regular expression\n"
           "  -u, --unix-file        with -E: $ stands for a line feed alone\n"
           "  -d, --dir=DIR          search the files of DIR that pass the filter\n"
           "  -f, --filter=LIST      file filter for -d, patterns separated by ; or , (default "
           "*.*)\n"
           "  -s, --subdirs          with -d: search sub-directories too\n"
           "  -t, --expand-tab=N     spaces per tab in listed lines, 1 to 24\n"
           "  -o, --output=FILE      save the listing to FILE (CR LF lines) instead of stdout\n"
           "      --ini=FILE         settings file to read preferences from\n"
           "  -j, --threads=N        reader threads that read files ahead of the search; 1 reads\n"
           "                         them in the search's own thread (default: online cores, at "
           "most 4)\n"
           "  -q, --quiet            no progress line on standard error\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "\n"
           "Exit status: 0 when a line was listed, 1 when none was, 2 for a refused\n"
           "command line or LORVANE, 130 after Ctrl+C.\n";
}
