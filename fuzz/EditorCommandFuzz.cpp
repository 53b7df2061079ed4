// The editor command line on any template, path and line number: it holds
// the template's words and nothing else, with the first "%f" replaced by
// the path and the first "%l" by the number (or the path as one more word
// when there is no "%f"). So no path, whatever bytes it holds, becomes more
// than one argument, or an argument of its own beside the template's.
//
// Input: a line number (4 bytes), then the template and the path, separated
// by a NUL byte.
#include "FuzzInput.h"
#include "display/EditorCommand.h"

#include <algorithm>

namespace {

// The template's words: blanks and tabs separate, double quotes group and
// are removed, "" is an empty word.
std::vector<std::string> TemplateWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool bWord = false, bQuoted = false;
    for (char c : text) {
        if (c == '"') {
            bQuoted = !bQuoted;
            bWord = true;
        } else if ((c == ' ' || c == '\t') && !bQuoted) {
            if (bWord)
                words.push_back(word);
            word.clear();
            bWord = false;
        } else {
            word += c;
            bWord = true;
        }
    }
    if (bWord)
        words.push_back(word);
    return words;
}

struct SMark {
    std::size_t nWord = std::string::npos;
    std::size_t nPos = 0;
};

SMark First(const std::vector<std::string>& words, const char* mark) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (std::size_t pos = words[i].find(mark); pos != std::string::npos)
            return {i, pos};
    }
    return {};
}

std::vector<std::string> Expected(const std::string& templ, const std::string& path,
                                  unsigned nLine) {
    std::vector<std::string> words = TemplateWords(templ);
    if (words.empty())
        return words;
    const SMark file = First(words, "%f");
    if (file.nWord == std::string::npos) {
        words.push_back(path);
        return words;
    }
    const SMark line = First(words, "%l");
    const std::string number = std::to_string(nLine);
    // Each word is rebuilt from the template's pieces between the marks.
    std::vector<std::pair<std::size_t, std::string>> cuts; // position in the word, text
    for (std::size_t i = 0; i < words.size(); ++i) {
        cuts.clear();
        if (i == file.nWord)
            cuts.emplace_back(file.nPos, path);
        if (i == line.nWord)
            cuts.emplace_back(line.nPos, number);
        if (cuts.empty())
            continue;
        std::sort(cuts.begin(), cuts.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string rebuilt;
        std::size_t from = 0;
        for (const auto& [pos, text] : cuts) {
            rebuilt += words[i].substr(from, pos - from) + text;
            from = pos + 2;
        }
        words[i] = rebuilt + words[i].substr(from);
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    unsigned nLine = 0;
    for (int i = 0; i < 4; ++i)
        nLine = nLine << 8 | in.Byte();
    const std::string templ = in.Piece(512);
    const std::string path = in.Rest(4096);
    const std::vector<std::string> words = EditorArguments(templ, path, nLine);
    const std::vector<std::string> expected = Expected(templ, path, nLine);
    if (words != expected)
        Finding("template \"" + Shown(templ) + "\" path \"" + Shown(path) + "\" line " +
                std::to_string(nLine) + " gives:\n" + Shown(words) + "where due:\n" +
                Shown(expected));
    return 0;
}
