// What the Select Files dialog shows of one folder: its sub-folders and the
// files that a file type admits, each name kept as its exact bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry of the file-type list: "description|pattern;pattern".
struct SFileType {
    std::string strDescription;
    std::vector<std::string> arrPatterns;
};

// Splits a filter entry at its first "|": the description before it, the
// patterns after it (separated by ";", "," or blanks; empty ones dropped).
// An entry without "|" is a description with no patterns.
SFileType ParseFileType(std::string_view strEntry);

// The patterns of a typed file name ("*.c;*.h"), split as above.
std::vector<std::string> SplitPatterns(std::string_view strPatterns);

// `strFolder` and `strName` joined by one "/": nothing is put after a folder
// that already ends with "/" (the root).
std::string JoinFolderAndName(const std::string& strFolder, const std::string& strName);

struct SFolderContents {
    // The system's error number when the folder could not be opened (0 when
    // it was listed).
    int nError = 0;
    // Sub-folders: directories and links to directories, hidden ones
    // included; ".." first unless the folder is "/". "." is never listed.
    std::vector<std::string> arrFolders;
    // Regular files and links to regular files that the patterns admit, by
    // the rule of a directory walk's file filter (CFileFilter: without regard
    // to ASCII case, "[" and "\\" as ordinary characters).
    std::vector<std::string> arrFiles;
};

// Lists the absolute folder `strFolder`. Both lists are sorted by name
// compared case-folded (ASCII) first and by exact bytes second. Does not
// pump events.
SFolderContents ReadFolder(const std::string& strFolder,
                           const std::vector<std::string>& arrPatterns);
