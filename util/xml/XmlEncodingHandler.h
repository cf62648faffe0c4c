#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/util/TransService.hpp>

#include "platform/xerces/XercesAlias.h"

namespace tavo::util::xml {

/// An encoding name as compared: without surrounding blanks, tabs, CRs and LFs, ASCII letters in
/// lower case (encoding names are ASCII; other bytes are compared as they are).
std::string normalizedEncodingName(const std::string& text);

/// The document declares another encoding than the caller expects.
class WrongEncodingException : public std::runtime_error
{
public:
    explicit WrongEncodingException(const std::string& message);
    ~WrongEncodingException() override;
};

/// The parser's advanced document handler with every operation empty.
class AbstractXmlDocumentHandler : public tavoxerces::XMLDocumentHandler
{
public:
    ~AbstractXmlDocumentHandler() override;

    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const tavoxerces::XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const tavoxerces::XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const tavoxerces::XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const tavoxerces::RefVectorOf<tavoxerces::XMLAttr>&, const XMLSize_t, const bool,
                      const bool) override
    {
    }
    void startEntityReference(const tavoxerces::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
};

/// Receives the XML declaration: notes whether it names an encoding and checks that encoding
/// against the expected one (ignoring case and surrounding white space).
class XmlEncodingHandler : public AbstractXmlDocumentHandler
{
public:
    /// An empty expected encoding checks nothing.
    XmlEncodingHandler(std::shared_ptr<tavoxerces::XMLTranscoder> transcoder, const std::string& expectedEncoding);
    ~XmlEncodingHandler() override;

    /// Throws WrongEncodingException on a mismatch.
    void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
                 const XMLCh* const actualEncoding) override;

    const std::string& getFoundEncoding() const { return foundEncoding_; }
    bool isEncodingDeclared() const { return encodingDeclared_; }

private:
    std::shared_ptr<tavoxerces::XMLTranscoder> transcoder_;
    std::string expectedEncoding_;
    std::string foundEncoding_ = "UTF-8";
    bool encodingDeclared_ = false;
};

} // namespace tavo::util::xml
