#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

namespace tavo::util {

/// One compiled PCRE2 expression. Newlines are CR, LF or CRLF whatever the PCRE2 build's default.
class Pattern
{
public:
    /// Throws std::runtime_error "Pattern " + text + " nicht valide" when the text does not compile.
    Pattern(const std::string& text, bool utf, unsigned options = 0);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    const pcre2_code* code() const { return code_; }
    bool isUtf() const { return utf_; }

private:
    pcre2_code* code_ = nullptr;
    bool utf_ = false;
};

/// The Unicode version of the PCRE2 build.
std::string getUnicodeVersion();

} // namespace tavo::util
