#include "util/xml/XmlEncodingHandler.h"

#include <xercesc/util/TransService.hpp>

#include "util/Utf8.h"
#include "util/xml/Transcode.h"

namespace tavo::util::xml {

std::string normalizedEncodingName(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return asciiLower(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

WrongEncodingException::WrongEncodingException(const std::string& message) : std::runtime_error(message) {}

WrongEncodingException::~WrongEncodingException() = default;

AbstractXmlDocumentHandler::~AbstractXmlDocumentHandler() = default;

XmlEncodingHandler::XmlEncodingHandler(std::shared_ptr<tavoxerces::XMLTranscoder> transcoder,
                                       const std::string& expectedEncoding)
    : transcoder_(std::move(transcoder)), expectedEncoding_(expectedEncoding)
{
}

XmlEncodingHandler::~XmlEncodingHandler() = default;

void XmlEncodingHandler::XMLDecl(const XMLCh* const, const XMLCh* const encoding, const XMLCh* const,
                                 const XMLCh* const)
{
    if (encoding == nullptr || encoding[0] == 0) {
        return;
    }
    encodingDeclared_ = true;
    if (expectedEncoding_.empty()) {
        return;
    }
    foundEncoding_ = transcodeToUtf8(encoding, -1, transcoder_.get(), TranscodeFailure::kFallback);
    if (normalizedEncodingName(foundEncoding_) != normalizedEncodingName(expectedEncoding_)) {
        throw WrongEncodingException("Falsches Encoding der XML-Daten: \"" + foundEncoding_ +
                                     "\". Erwartetes Encoding ist \"" + expectedEncoding_ + "\"");
    }
}

} // namespace tavo::util::xml
