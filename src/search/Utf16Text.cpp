/*
 * Converts UTF-16 files that begin with a byte-order mark into UTF-8. Utf16MarkOf reads the mark,
 * and ConvertUtf16 opens an iconv converter for that byte order and writes into the caller's
 * buffer. Utf16ToUtf8 wraps the same work in a string sized by MaxUtf8OfUtf16 and then cut to the
 * bytes actually written.
 */
#include "search/Utf16Text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

EUtf16Mark Utf16MarkOf(std::string_view bytes) {
    if (bytes.size() < 2)
        return EUtf16Mark::None;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        return EUtf16Mark::LittleEndian;
    if (b0 == 0xFE && b1 == 0xFF)
        return EUtf16Mark::BigEndian;
    return EUtf16Mark::None;
}

std::size_t ConvertUtf16(std::string_view bytes, char* out, bool& bOk) {
    const EUtf16Mark mark = Utf16MarkOf(bytes);
    bOk = mark != EUtf16Mark::None;
    if (!bOk)
        return 0;
    iconv_t cd = ::iconv_open("UTF-8", mark == EUtf16Mark::LittleEndian ? "UTF-16LE" : "UTF-16BE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        bOk = false;
        return 0;
    }
    // The two mark bytes are skipped, so the output holds no mark. iconv's signature takes a
    // non-const char pointer, which is why the const is cast away.
    char* in = const_cast<char*>(bytes.data()) + 2;
    std::size_t nIn = bytes.size() - 2;
    char* pOut = out;
    // The room allows three UTF-8 bytes per two-byte unit plus one spare unit. For a 10-byte file
    // that is (5 + 1) * 3 = 18 bytes.
    std::size_t nOut = MaxUtf8OfUtf16(bytes.size());
    while (nIn > 0) {
        if (::iconv(cd, &in, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1))
            break;
        // A unit that does not convert (an unpaired surrogate, or a last
        // byte without its pair) becomes U+FFFD; the rest goes on.
        if ((errno != EILSEQ && errno != EINVAL) || nOut < 3)
            break;
        std::memcpy(pOut, kReplacement, 3);
        pOut += 3;
        nOut -= 3;
        // The input moves one two-byte unit past the spot that failed. An odd last byte is skipped
        // alone, so nIn reaches 0 and the loop ends.
        const std::size_t skip = nIn >= 2 ? 2 : nIn;
        in += skip;
        nIn -= skip;
    }
    ::iconv_close(cd);
    // The result may be less than the room: an early break stops at whatever was already
    // converted.
    return static_cast<std::size_t>(pOut - out);
}

std::string Utf16ToUtf8(std::string_view bytes) {
    std::string text(MaxUtf8OfUtf16(bytes.size()), '\0');
    bool bOk = false;
    text.resize(ConvertUtf16(bytes, text.data(), bOk));
    return text;
}
