#pragma once

#include <memory>
#include <string>
#include <vector>

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLErrorReporter.hpp>
#include <xercesc/internal/VecAttributesImpl.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include "platform/xerces/XercesAlias.h"

XERCES_CPP_NAMESPACE_BEGIN
class ContentHandler;
class ErrorHandler;
class GrammarResolver;
class InputSource;
class LexicalHandler;
class MemoryManager;
class SecurityManager;
class WFXMLScanner;
class XMLPScanToken;
XERCES_CPP_NAMESPACE_END

namespace tavo::util::xml {

/// A SAX2 reader cut down to what a scan of trusted settings needs: the parser's scanner that only
/// checks well-formedness, driven directly, with namespaces on, source offsets counted, no DTD or
/// entity ever loaded and no validation. The handlers see the events, attributes (namespace
/// declarations included), prefix mappings and errors the full SAX2 reader reports with the same
/// settings. The full reader spends most of its setup and teardown on a validating scanner it
/// builds and then drops, and on settings it parses from feature names; this one builds only what
/// it runs. The scanner passes over a document type without a word: callers refuse one first.
/// Everything it makes lives in memory and ends with it, within the call that made it.
/// Counting source offsets costs the scanner work for every character; a caller that finds its
/// places otherwise turns it off, and then must not ask getSrcOffset.
class WellFormednessReader final : public tavoxerces::XMLDocumentHandler, public tavoxerces::XMLErrorReporter
{
public:
    WellFormednessReader(tavoxerces::MemoryManager* memory, tavoxerces::SecurityManager* securityManager,
                         bool sourceOffsets = true);
    ~WellFormednessReader() override;
    WellFormednessReader(const WellFormednessReader&) = delete;
    WellFormednessReader& operator=(const WellFormednessReader&) = delete;

    void setContentHandler(tavoxerces::ContentHandler* handler) { content_ = handler; }
    void setErrorHandler(tavoxerces::ErrorHandler* handler) { errors_ = handler; }
    void setLexicalHandler(tavoxerces::LexicalHandler* handler) { lexical_ = handler; }
    /// Receives the XML declaration (the only event of the full reader's advanced handlers a scan uses).
    void setDeclarationHandler(tavoxerces::XMLDocumentHandler* handler) { declaration_ = handler; }

    bool parseFirst(const tavoxerces::InputSource& source, tavoxerces::XMLPScanToken& token);
    bool parseNext(tavoxerces::XMLPScanToken& token);
    void parseReset(tavoxerces::XMLPScanToken& token);
    XMLFilePos getSrcOffset() const;
    /// After a scan that ran to the end of its text: the scanner, whose teardown is only the freeing
    /// of its many small objects, is not destroyed but left to end with the memory it was made in.
    /// Only for a memory that releases every block it still holds when it ends (ParseMemory), an input
    /// whose stream was made in that memory too, and a transcoder that holds nothing else (UTF-8);
    /// the reader takes no further scan.
    void leaveScannerToMemory();

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void endDocument() override;
    void endElement(const tavoxerces::XMLElementDecl& element, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override;
    void endEntityReference(const tavoxerces::XMLEntityDecl& entity) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void resetDocument() override;
    void startDocument() override;
    void startElement(const tavoxerces::XMLElementDecl& element, const unsigned int uriId, const XMLCh* const prefix,
                      const tavoxerces::RefVectorOf<tavoxerces::XMLAttr>& attributes, const XMLSize_t count,
                      const bool isEmpty, const bool isRoot) override;
    void startEntityReference(const tavoxerces::XMLEntityDecl& entity) override;
    void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
                 const XMLCh* const actualEncoding) override;

    void error(const unsigned int code, const XMLCh* const domain, const tavoxerces::XMLErrorReporter::ErrTypes type,
               const XMLCh* const text, const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc line, const XMLFileLoc column) override;
    void resetErrors() override;

private:
    // The name as written in the tag: the element's raw name unless the tag used another prefix.
    const XMLCh* qualifiedName(const tavoxerces::XMLElementDecl& element, const XMLCh* prefix);
    void endPrefixMappings();

    tavoxerces::MemoryManager* memory_;
    std::unique_ptr<tavoxerces::GrammarResolver> grammars_;
    std::unique_ptr<tavoxerces::WFXMLScanner> scanner_;
    tavoxerces::VecAttributesImpl attributes_;
    tavoxerces::ContentHandler* content_ = nullptr;
    tavoxerces::ErrorHandler* errors_ = nullptr;
    tavoxerces::LexicalHandler* lexical_ = nullptr;
    tavoxerces::XMLDocumentHandler* declaration_ = nullptr;
    // Open elements; characters outside the root element are not reported.
    std::size_t depth_ = 0;
    // The prefixes declared so far on the open elements, and how many each element declared.
    std::vector<std::u16string> prefixes_;
    std::vector<unsigned int> prefixCounts_;
    std::u16string nameBuffer_;
};

} // namespace tavo::util::xml
