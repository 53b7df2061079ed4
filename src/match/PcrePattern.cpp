#include "match/PcrePattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

template <class T, void (*Free)(T*)> struct SFree {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, SFree<T, Free>>;

using CodePtr = Owned<pcre2_code, pcre2_code_free>;
using CompileContextPtr = Owned<pcre2_compile_context, pcre2_compile_context_free>;
using MatchContextPtr = Owned<pcre2_match_context, pcre2_match_context_free>;
using MatchDataPtr = Owned<pcre2_match_data, pcre2_match_data_free>;
using JitStackPtr = Owned<pcre2_jit_stack, pcre2_jit_stack_free>;

// PCRE2's text for error `nCode`.
std::string ErrorText(int nCode) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(nCode, buffer, sizeof buffer);
    if (n < 0)
        return "error " + std::to_string(nCode);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// Compiles `strPattern`, or gives the refusal in `strError`.
CodePtr CompileCode(std::string_view strPattern, bool bMatchCase, std::string& strError) {
    CompileContextPtr context(pcre2_compile_context_create(nullptr));
    if (!context) {
        strError = "Perl-compatible pattern error: out of memory";
        return nullptr;
    }
    // CR, LF and CR LF end a line for "^", "$" and ".", so "$" meets the end
    // of a line in Windows files too; a CR LF is one line end.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    // The scan searches a file in pieces: the offset limit keeps a match's
    // start inside the piece while the match may run on past its end.
    std::uint32_t options =
        PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_USE_OFFSET_LIMIT;
    if (!bMatchCase)
        options |= PCRE2_CASELESS;
    int nError = 0;
    PCRE2_SIZE nOffset = 0;
    CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(strPattern.data()), strPattern.size(),
                               options, &nError, &nOffset, context.get()));
    if (!code)
        strError = "Perl-compatible pattern error at offset " + std::to_string(nOffset) + ": " +
                   ErrorText(nError);
    return code;
}

} // namespace

struct CPcrePattern::SImpl {
    CodePtr code;
};

struct CPcreWorkArea::SImpl {
    MatchContextPtr context;
    JitStackPtr jitStack;
    MatchDataPtr data;
};

CPcreWorkArea::CPcreWorkArea(const CPcrePattern& pattern) : m_pImpl(std::make_unique<SImpl>()) {
    m_pImpl->context.reset(pcre2_match_context_create(nullptr));
    m_pImpl->data.reset(pcre2_match_data_create_from_pattern(pattern.m_pImpl->code.get(), nullptr));
    if (!m_pImpl->context)
        return;
    pcre2_set_match_limit(m_pImpl->context.get(), kPcreMatchLimit);
    pcre2_set_depth_limit(m_pImpl->context.get(), kPcreMatchLimit);
    pcre2_set_heap_limit(m_pImpl->context.get(), kPcreHeapLimitKiB);
    // Without a stack of its own the machine code has 32 KiB of the thread's.
    if (pattern.IsJit()) {
        m_pImpl->jitStack.reset(pcre2_jit_stack_create(32 * 1024, kPcreJitStackBytes, nullptr));
        if (m_pImpl->jitStack)
            pcre2_jit_stack_assign(m_pImpl->context.get(), nullptr, m_pImpl->jitStack.get());
    }
}

CPcreWorkArea::~CPcreWorkArea() = default;

bool CPcreWorkArea::IsUsable() const {
    return m_pImpl->context && m_pImpl->data;
}

CPcrePattern::CPcrePattern(std::unique_ptr<SImpl> pImpl) : m_pImpl(std::move(pImpl)) {}

CPcrePattern::~CPcrePattern() = default;

std::unique_ptr<CPcrePattern> CPcrePattern::Compile(std::string_view strPattern, bool bMatchCase,
                                                    std::string& strError, bool bMachineCode) {
    auto impl = std::make_unique<SImpl>();
    impl->code = CompileCode(strPattern, bMatchCase, strError);
    if (!impl->code)
        return nullptr;
    // Machine code where the system allows it; the interpreter otherwise
    // (no JIT support built in, or no executable memory to be had).
    const bool bJit = bMachineCode && pcre2_jit_compile(impl->code.get(), PCRE2_JIT_COMPLETE) == 0;
    std::unique_ptr<CPcrePattern> pattern(new CPcrePattern(std::move(impl)));
    pattern->m_bJit = bJit;
    pattern->m_pScanArea = std::make_unique<CPcreWorkArea>(*pattern);
    pattern->m_pSpanArea = std::make_unique<CPcreWorkArea>(*pattern);
    if (!pattern->m_pScanArea->IsUsable() || !pattern->m_pSpanArea->IsUsable()) {
        strError = "Perl-compatible pattern error: out of memory";
        return nullptr;
    }
    return pattern;
}

std::string CPcrePattern::CheckSyntax(std::string_view strPattern) {
    std::string strError;
    CompileCode(strPattern, true, strError);
    return strError;
}

EPcreFind CPcrePattern::Find(const char* text, std::size_t nLength, std::size_t nFrom,
                             std::size_t nLastStart, SPcreMatch& match, EPcreUse use) const {
    return Find(text, nLength, nFrom, nLastStart, match,
                use == EPcreUse::Scan ? *m_pScanArea : *m_pSpanArea);
}

EPcreFind CPcrePattern::Find(const char* text, std::size_t nLength, std::size_t nFrom,
                             std::size_t nLastStart, SPcreMatch& match, CPcreWorkArea& area) const {
    if (nFrom > nLength || nLastStart < nFrom)
        return EPcreFind::None;
    if (!area.IsUsable())
        return EPcreFind::TooComplex;
    CPcreWorkArea::SImpl& work = *area.m_pImpl;
    pcre2_set_offset_limit(work.context.get(), nLastStart);
    const int rc = pcre2_match(m_pImpl->code.get(), reinterpret_cast<PCRE2_SPTR>(text), nLength,
                               nFrom, 0, work.data.get(), work.context.get());
    if (rc == PCRE2_ERROR_NOMATCH)
        return EPcreFind::None;
    if (rc < 0)
        return EPcreFind::TooComplex;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(work.data.get());
    match.nStart = ovector[0];
    // A \K inside a look-ahead can set the start after the end: the match
    // is then the empty one at its end.
    match.nEnd = ovector[1] >= ovector[0] ? ovector[1] : ovector[0];
    return EPcreFind::Found;
}
