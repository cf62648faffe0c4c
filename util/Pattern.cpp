/*
 * Compiles an expression with PCRE2 and owns the compiled code until destruction, and separately
 * asks the library for its Unicode version; both report failure by exception.
 */
#include "util/Pattern.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavo::util {

Pattern::Pattern(const std::string& text, bool utf, unsigned options) : utf_(utf)
{
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    if (!context) {
        throw std::bad_alloc();
    }
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The explicit length lets the expression contain zero bytes. The context is needed just for
    // this call and is freed when the constructor ends.
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.c_str()), text.size(),
                          options | (utf ? PCRE2_UTF : 0u), &errorCode, &errorOffset, context.get());
    if (code_ == nullptr) {
        throw std::runtime_error("Pattern " + text + " nicht valide");
    }
}

Pattern::~Pattern()
{
    pcre2_code_free(code_);
    code_ = nullptr;
}

std::string getUnicodeVersion()
{
    const int needed = pcre2_config(PCRE2_CONFIG_UNICODE_VERSION, nullptr);
    if (needed < 0) {
        throw std::runtime_error("getUnicodeVersion: Buffersize nicht korrekt");
    }
    std::vector<PCRE2_UCHAR> buffer(static_cast<std::size_t>(needed) + 1);
    const int written = pcre2_config(PCRE2_CONFIG_UNICODE_VERSION, buffer.data());
    if (written <= 0) {
        throw std::runtime_error("getUnicodeVersion: Fehler in Funktionsaufruf");
    }
    // The written count includes the terminating zero, which is cut off here.
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written) - 1);
}

} // namespace tavo::util
