#pragma once

#include <memory>
#include <string>

#include <xercesc/util/XercesDefs.hpp>

#include "platform/xerces/XercesAlias.h"

XERCES_CPP_NAMESPACE_BEGIN
class XMLTranscoder;
XERCES_CPP_NAMESPACE_END

namespace tavo::util::xml {

/// What `transcodeToUtf8` does when the parser cannot convert a text.
enum class TranscodeFailure {
    kFallback = 0,  ///< characters below 128 kept, every other one becomes '?'
    kThrow = 1,     ///< std::runtime_error with the parser's message and code
    kEmpty = 2,     ///< ""
};

/// A parser text (length -1: up to its terminating zero) in UTF-8.
std::string transcodeToUtf8(const XMLCh* text, long length, tavoxerces::XMLTranscoder* transcoder,
                            TranscodeFailure mode);

/// A parser text made from UTF-8, released with the parser's string release.
class XmlChText
{
public:
    explicit XmlChText(XMLCh* text) : text_(text) {}
    ~XmlChText();
    XmlChText(XmlChText&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    XmlChText(const XmlChText&) = delete;
    XmlChText& operator=(const XmlChText&) = delete;
    XmlChText& operator=(XmlChText&&) = delete;

    const XMLCh* get() const { return text_; }

private:
    XMLCh* text_;
};

XmlChText transcodeFromUtf8(const std::string& text, tavoxerces::XMLTranscoder* transcoder);

/// The parser's transcoder for an encoding name (block size 4096); null when the parser has none
/// for it or runs out of memory.
std::shared_ptr<tavoxerces::XMLTranscoder> makeTranscoder(const std::string& encoding);

} // namespace tavo::util::xml
