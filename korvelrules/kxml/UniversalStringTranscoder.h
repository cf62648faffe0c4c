#pragma once
// Conversion of the parser's UTF-16 texts to UTF-8 and back.

#include <cstddef>
#include <memory>
#include <string>

#include <xercesc/util/TransService.hpp>

#include "platform/xerces/XercesAlias.h"

namespace korvelrules_51_0 {

class UniversalStringTranscoder {
public:
    // Throws std::runtime_error when the parser's transcoding service offers no UTF-8
    // transcoder or runs out of memory making one.
    UniversalStringTranscoder();
    ~UniversalStringTranscoder();
    UniversalStringTranscoder(const UniversalStringTranscoder&) = delete;
    UniversalStringTranscoder& operator=(const UniversalStringTranscoder&) = delete;

    // A zero-terminated text (null gives the empty text).
    std::string toUtf8(const XMLCh* text) const;
    // The first laenge units of text into out, replacing its content. A text the
    // transcoder cannot represent makes it throw.
    void toUtf8(const XMLCh* text, std::size_t laenge, std::string& out) const;
    // A zero-terminated UTF-16 text; the caller releases it with XMLString::release.
    XMLCh* fromUtf8(const std::string& text) const;

private:
    std::unique_ptr<tavoxerces::XMLTranscoder> transcoder_;
};

} // namespace korvelrules_51_0
