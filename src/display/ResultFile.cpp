#include "display/ResultFile.h"

#include "platform/FileHandle.h"

bool SaveResultFile(const CLineStore& store, const std::string& path, std::string& reason) {
    std::string content;
    std::size_t total = 0;
    for (std::size_t i = 0; i < store.Count(); ++i)
        total += store.Line(i).size() + 2;
    content.reserve(total);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        content += store.Line(i);
        content += "\r\n";
    }
    return WriteFileAtomically(path, content, reason);
}
