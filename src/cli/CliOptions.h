// The command line of lorvane-find.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The most reader threads -j accepts.
inline constexpr int kMaxReaderThreads = 64;
// The most context lines -A, -B and -C accept.
inline constexpr int kMaxContextLines = 1000000;

// What lorvane-find writes: the listing, or the run's hits in a form other
// programs read.
enum class EOutputFormat { Listing, Grep, VimGrep, Json };
enum class EColorWhen { Auto, Always, Never };

struct SFindOptions {
    std::string strLorvane;
    std::vector<std::string> arrFiles; // absolute, normalised
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bWildCards = false;
    bool bRegExp = false;
    bool bPcre = false; // -P: a Perl-compatible regular expression (bRegExp is set too)
    bool bUnixFile = false;
    std::optional<std::string> strDir; // absolute, normalised (raw when empty)
    std::optional<std::string> strFilter;
    bool bSubDirs = false;
    std::optional<std::string> strExclude; // -x lists joined by ";"
    bool bGitIgnore = false;
    bool bHidden = false;
    bool bNoMisses = false; // files without a match are not listed as failures
    std::optional<int> nExpandTab;
    std::optional<std::string> strOutput;
    std::optional<std::string> strIniFile;
    std::optional<int> nThreads; // reader threads (-j)
    EOutputFormat eFormat = EOutputFormat::Listing;
    std::optional<int> nBefore; // context lines before a hit (-B, -C)
    std::optional<int> nAfter;  // context lines after a hit (-A, -C)
    EColorWhen eColor = EColorWhen::Auto;
    bool bQuiet = false;
    bool bHelp = false;
    bool bVersion = false;
};

struct SParseResult {
    SFindOptions options;
    std::string strError; // a one-line reason when the command line is refused
};

// Parses `args` (without the program name) in the GNU manner: options and
// operands mixed, short options clustered, "--" ends the options. Relative
// paths are made absolute against `strCurrentDir`. Checks every rule that does
// not depend on the Lorvane's own syntax.
SParseResult ParseFindOptions(const std::vector<std::string>& args,
                              const std::string& strCurrentDir);

// The text of --help.
std::string FindUsageText();
