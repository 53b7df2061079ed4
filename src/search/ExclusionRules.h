// The exclusions of a directory walk: patterns separated by runs of ";" and
// ",", each trimmed of white space, that name what the walk leaves out.
//   a pattern without "/"       a file's or a folder's name ("node_modules",
//                               "*.min.js", "*.log")
//   a pattern ending in "/"     folders only ("build/")
//   a pattern with another "/"  the path relative to the start directory
//                               ("docs/old/*"; a leading "/" is the start
//                               directory itself)
// "*" stands for any run of characters (within one name in a path pattern),
// "?" for one, and letter case is ignored, as in the file filter. A folder
// left out is never entered. No patterns leave nothing out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CExclusionRules {
  public:
    explicit CExclusionRules(std::string_view strPatterns = {});

    bool IsEmpty() const { return m_arrPatterns.empty(); }

    // Whether the folder named `name`, at `relPath` below the start
    // directory ("a/b/name"), is left out.
    bool ExcludesFolder(const std::string& relPath, const std::string& name) const;
    // Whether the file named `name` at `relPath` is left out.
    bool ExcludesFile(const std::string& relPath, const std::string& name) const;

  private:
    struct SPattern {
        std::string strGlob;
        bool bFoldersOnly = false;
        bool bPath = false; // matched against the relative path, not the name
    };
    bool Excludes(const std::string& relPath, const std::string& name, bool bFolder) const;

    std::vector<SPattern> m_arrPatterns;
};
