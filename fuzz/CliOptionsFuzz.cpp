// The command-line parser of lorvane-find on any argument list: it never
// crashes, gives the same answer when asked twice, and an accepted command
// line obeys every rule the parser promises: paths absolute and normalised,
// no forbidden combination of options, a tab width from 1 to 24.
//
// Input: NUL-separated arguments (without the program name); the first
// piece is the current directory when it begins with "/".
#include "FuzzInput.h"
#include "cli/CliOptions.h"
#include "platform/Paths.h"

namespace {

// Absolute, no empty, "." or ".." segment, no trailing slash but the root's.
bool IsNormalAbsolute(const std::string& path) {
    // An empty string and a relative path both fail here, before any segment is looked at.
    if (path.empty() || path[0] != '/')
        return false;
    // The root is the only path allowed to end in a slash.
    if (path == "/")
        return true;
    if (path.back() == '/')
        return false;
    // Walks the segments between slashes, starting after the leading one; `<=` lets the last
    // segment, which ends at the string's end, be read. For "/a/b": pos 1 gives "a", pos 3 gives
    // "b" (slash set to 4), pos 5 ends the loop. "/a//b" yields an empty segment at pos 3.
    for (std::size_t pos = 1; pos <= path.size();) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string_view segment(path.data() + pos, slash - pos);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        pos = slash + 1;
    }
    return true;
}

// Besides the shape test, a normal path must come back unchanged when made absolute against a
// different current directory, "/elsewhere".
void ExpectNormal(const std::string& path, const char* what) {
    if (!IsNormalAbsolute(path))
        Finding(std::string(what) + " \"" + Shown(path) + "\" is not absolute and normalised");
    if (MakeAbsolutePath(path, "/elsewhere") != path)
        Finding(std::string(what) + " \"" + Shown(path) + "\" changes when normalised again");
}

// Flattens every option into one string, so two parse results compare as text. The nine flags
// become 0/1 digits in a fixed order, and each unset optional becomes "-".
std::string Describe(const SParseResult& r) {
    const SFindOptions& o = r.options;
    std::string out = "error=" + r.strError + " lorvane=" + Shown(o.strLorvane) + " files=";
    for (const std::string& f : o.arrFiles)
        out += Shown(f) + ",";
    out += " flags=" + std::to_string(o.bMatchCase) + std::to_string(o.bWholeWord) +
           std::to_string(o.bWildCards) + std::to_string(o.bRegExp) + std::to_string(o.bUnixFile) +
           std::to_string(o.bSubDirs) + std::to_string(o.bQuiet) + std::to_string(o.bHelp) +
           std::to_string(o.bVersion);
    out += " dir=" + (o.strDir ? Shown(*o.strDir) : "-");
    out += " filter=" + (o.strFilter ? Shown(*o.strFilter) : "-");
    out += " tab=" + (o.nExpandTab ? std::to_string(*o.nExpandTab) : "-");
    out += " out=" + (o.strOutput ? Shown(*o.strOutput) : "-");
    out += " ini=" + (o.strIniFile ? Shown(*o.strIniFile) : "-");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    // A first piece not beginning with "/" is replaced by a fixed directory, and the result is
    // normalised before parsing.
    std::string cwd = in.Piece(256);
    if (cwd.empty() || cwd[0] != '/')
        cwd = "/home/user";
    cwd = MakeAbsolutePath(cwd, "/");
    std::vector<std::string> args;
    // Takes at most 32 arguments, however much input is left.
    while (!in.Empty() && args.size() < 32)
        args.push_back(in.Piece(256));

    // Parses the same arguments twice to check that the parser gives the same answer both times.
    const SParseResult first = ParseFindOptions(args, cwd);
    const SParseResult second = ParseFindOptions(args, cwd);
    if (Describe(first) != Describe(second))
        Finding("two parses differ:\n" + Describe(first) + "\n" + Describe(second));
    const SFindOptions& o = first.options;
    // The -o and --ini paths are checked even when the parse failed or asked for help.
    if (o.strOutput)
        ExpectNormal(*o.strOutput, "-o");
    if (o.strIniFile)
        ExpectNormal(*o.strIniFile, "--ini");
    // The remaining rules are checked only on accepted command lines that are neither help nor
    // version.
    if (!first.strError.empty() || o.bHelp || o.bVersion)
        return 0;
    // Besides its file operands, an accepted line keeps one argument for something else. With 3
    // arguments, at most 2 files may come back.
    if (o.arrFiles.size() + 1 > args.size())
        Finding("more operands than arguments: " + Describe(first));
    for (const std::string& file : o.arrFiles)
        ExpectNormal(file, "FILE");
    if (o.strDir)
        ExpectNormal(*o.strDir, "-d");
    // Each check below is an option combination, or a value, that the parser must refuse.
    if (o.bWholeWord && (o.bWildCards || o.bRegExp))
        Finding("-w accepted with -W or -E: " + Describe(first));
    if (o.bWildCards && o.bRegExp)
        Finding("-W accepted with -E: " + Describe(first));
    if (o.bUnixFile && !o.bRegExp)
        Finding("-u accepted without -E: " + Describe(first));
    if (!o.strDir && (o.bSubDirs || o.strFilter))
        Finding("-s or -f accepted without -d: " + Describe(first));
    if (o.strFilter && o.strFilter->empty())
        Finding("an empty filter accepted: " + Describe(first));
    if (o.nExpandTab && (*o.nExpandTab < 1 || *o.nExpandTab > 24))
        Finding("tab width out of range: " + Describe(first));
    return 0;
}
