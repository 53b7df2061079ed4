#include "display/EditorCommand.h"

namespace {

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool bInWord = false;
    bool bQuoted = false;
    for (const char c : text) {
        if (c == '"') {
            bQuoted = !bQuoted;
            bInWord = true; // "" is an empty word of its own
        } else if ((c == ' ' || c == '\t') && !bQuoted) {
            if (bInWord)
                words.push_back(std::move(word));
            word.clear();
            bInWord = false;
        } else {
            word += c;
            bInWord = true;
        }
    }
    if (bInWord)
        words.push_back(std::move(word));
    return words;
}

struct SMarkAt {
    std::size_t nWord = std::string::npos;
    std::size_t nPos = std::string::npos;
};

SMarkAt FindFirst(const std::vector<std::string>& words, std::string_view mark) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const std::size_t pos = words[i].find(mark); pos != std::string::npos)
            return {i, pos};
    }
    return {};
}

} // namespace

std::vector<std::string> EditorArguments(std::string_view strTemplate, std::string_view strPath,
                                         unsigned nLine) {
    std::vector<std::string> words = SplitWords(strTemplate);
    if (words.empty())
        return words;
    // Both marks are found in the template itself, before either is replaced.
    const SMarkAt file = FindFirst(words, "%f");
    if (file.nWord == std::string::npos) {
        words.emplace_back(strPath);
        return words;
    }
    const SMarkAt line = FindFirst(words, "%l");
    const std::string number = std::to_string(nLine);
    // Within one word the later mark is replaced first, so the earlier one's
    // position still holds.
    const bool bLineFirst = line.nWord == file.nWord && line.nPos > file.nPos;
    if (bLineFirst)
        words[line.nWord].replace(line.nPos, 2, number);
    words[file.nWord].replace(file.nPos, 2, strPath);
    // A "%l" ahead of the "%f" in its word, or in another word, kept its
    // position.
    if (line.nWord != std::string::npos && !bLineFirst)
        words[line.nWord].replace(line.nPos, 2, number);
    return words;
}
