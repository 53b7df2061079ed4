/*
 * Turns engine bytes into a QString for display and maps byte offsets into that string. Valid
 * UTF-8 is decoded as UTF-8; anything else goes byte by byte through a 256-entry Windows-1252
 * table built once with iconv. DisplayText and DisplayOffset make the same validity test, so an
 * offset matches the text that is shown.
 */
#include "ui/DisplayText.h"

#include "platform/Utf8.h"

#include <iconv.h>

namespace {

// Windows-1252 through the C library's converter, one byte at a time; the
// five bytes it leaves undefined show as themselves (Latin-1).
class CWindows1252 {
  public:
    CWindows1252() {
        iconv_t cd = ::iconv_open("UTF-16LE", "WINDOWS-1252");
        for (int b = 0; b < 256; ++b) {
            // Each entry starts as the byte's own value, so it stays Latin-1 if iconv is missing
            // or the byte does not convert.
            m_arrChars[b] = static_cast<char16_t>(b);
            if (cd == reinterpret_cast<iconv_t>(-1))
                continue;
            char in = static_cast<char>(b);
            char out[4];
            char* pIn = &in;
            char* pOut = out;
            std::size_t nIn = 1;
            std::size_t nOut = sizeof out;
            // An entry is replaced only when exactly one two-byte UTF-16LE unit came out; its
            // bytes are joined low byte first.
            if (::iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1) && nOut == 2)
                m_arrChars[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                      static_cast<unsigned char>(out[1]) << 8);
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(cd);
    }
    char16_t operator[](unsigned char b) const { return m_arrChars[b]; }

  private:
    char16_t m_arrChars[256];
};

const CWindows1252& Windows1252() {
    // The table is built on first use; C++ initialises a function-local static once, even across
    // threads.
    static const CWindows1252 table;
    return table;
}

} // namespace

QString DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Each byte gives exactly one UTF-16 unit, since every table entry is a single char16_t.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    const CWindows1252& table = Windows1252();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[static_cast<qsizetype>(i)] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

qsizetype DisplayOffset(std::string_view bytes, std::size_t nOffset) {
    if (nOffset > bytes.size())
        nOffset = bytes.size();
    // In the byte-per-unit case the byte offset already is the unit offset.
    if (!IsValidUtf8(bytes))
        return static_cast<qsizetype>(nOffset);
    // Decoding the prefix counts its units. For C3 A9 78 ("éx"), offset 2 gives 1.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(nOffset)).size();
}
