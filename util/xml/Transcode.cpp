/*
 * Converts between the parser's XMLCh texts and UTF-8 strings through a Xerces transcoder that the
 * caller passes in. Toward UTF-8, pure ASCII is narrowed directly, and a text the transcoder
 * rejects is handled as the chosen mode asks. Toward XMLCh, the result is a zero-terminated buffer
 * owned by an XmlChText, which returns it to the parser's memory manager. The Xerces platform must
 * be initialised first, since its global memory manager and transcoding service are used.
 */
#include "util/xml/Transcode.h"

#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

namespace tavo::util::xml {

namespace {

std::size_t lengthOf(const XMLCh* text, long length)
{
    if (length >= 0) {
        return static_cast<std::size_t>(length);
    }
    std::size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

std::string fallback(const XMLCh* text, std::size_t length)
{
    std::string out(length, '?');
    for (std::size_t k = 0; k < length; ++k) {
        if (text[k] < 128) {
            out[k] = static_cast<char>(text[k]);
        }
    }
    return out;
}

std::string failed(const XMLCh* text, std::size_t length, TranscodeFailure mode, const std::string& message,
                   int code)
{
    if (mode == TranscodeFailure::kThrow) {
        std::ostringstream out;
        // The classic locale keeps digit grouping out of the code: 1234 never prints as "1.234".
        out.imbue(std::locale::classic());
        out << "Fehler beim Transkodieren von Unicode: \"" << message << "\" Fehlercode: " << code;
        throw std::runtime_error(out.str());
    }
    return mode == TranscodeFailure::kFallback ? fallback(text, length) : std::string();
}

} // namespace

std::string transcodeToUtf8(const XMLCh* text, long length, tavoxerces::XMLTranscoder* transcoder,
                            TranscodeFailure mode)
{
    if (text == nullptr || length == 0 || (length < 0 && text[0] == 0)) {
        return std::string();
    }
    const std::size_t n = lengthOf(text, length);
    // Names and messages are nearly always ASCII, which needs no transcoder.
    bool ascii = true;
    for (std::size_t k = 0; k < n && ascii; ++k) {
        ascii = text[k] < 128;
    }
    // With every unit below 128 the fallback loses nothing, so this path works without a
    // transcoder and in every mode.
    if (ascii) {
        return fallback(text, n);
    }
    if (transcoder == nullptr) {
        return failed(text, n, mode, "kein Transcoder", 0);
    }
    try {
        tavoxerces::TranscodeToStr converted(text, n, transcoder);
        return std::string(reinterpret_cast<const char*>(converted.str()), converted.length());
    } catch (const tavoxerces::OutOfMemoryException&) {
        // Running out of memory gives an empty string even under kThrow.
        return std::string();
    } catch (const tavoxerces::XMLException& e) {
        // The parser's message is itself an XMLCh text; kEmpty keeps its conversion from throwing
        // an error of its own in place of this one.
        return failed(text, n, mode, transcodeToUtf8(e.getMessage(), -1, transcoder, TranscodeFailure::kEmpty),
                      static_cast<int>(e.getCode()));
    }
}

XmlChText::~XmlChText()
{
    if (text_ != nullptr) {
        tavoxerces::XMLString::release(&text_, tavoxerces::XMLPlatformUtils::fgMemoryManager);
    }
}

XmlChText transcodeFromUtf8(const std::string& text, tavoxerces::XMLTranscoder* transcoder)
{
    // UTF-8 never yields more UTF-16 units than it has bytes (four bytes make at most two), so one
    // unit per byte plus the terminator is enough. A two-byte text gets 3 units, allocated as 6
    // bytes.
    const std::size_t maxChars = text.size() + 1;
    auto* buffer = static_cast<XMLCh*>(
        tavoxerces::XMLPlatformUtils::fgMemoryManager->allocate(text.size() * 2 + 2));
    // Takes ownership before the vector and the transcoder, either of which may throw, so the
    // buffer is still released.
    XmlChText holder(buffer);
    std::vector<unsigned char> charSizes(maxChars);
    XMLSize_t eaten = 0;
    const XMLSize_t made = transcoder->transcodeFrom(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                                     buffer, maxChars, eaten, charSizes.data());
    buffer[made < maxChars ? made : maxChars - 1] = 0;
    return holder;
}

std::shared_ptr<tavoxerces::XMLTranscoder> makeTranscoder(const std::string& encoding)
{
    constexpr XMLSize_t kBlockSize = 4096;
    tavoxerces::XMLTransService::Codes code = tavoxerces::XMLTransService::Ok;
    try {
        return std::shared_ptr<tavoxerces::XMLTranscoder>(
            tavoxerces::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding.c_str(), code, kBlockSize));
    } catch (const tavoxerces::OutOfMemoryException&) {
        // Callers see the same null as for an encoding the parser does not know; the code it
        // reports is not passed on.
        return nullptr;
    }
}

} // namespace tavo::util::xml
