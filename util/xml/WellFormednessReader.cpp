#include "util/xml/WellFormednessReader.h"

#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/internal/WFXMLScanner.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/GrammarResolver.hpp>

namespace tavo::util::xml {

namespace xc = tavoxerces;

WellFormednessReader::WellFormednessReader(xc::MemoryManager* memory, xc::SecurityManager* securityManager,
                                           bool sourceOffsets)
    : memory_(memory)
{
    // Both are the parser's own objects: made in its memory, freed through it by their delete.
    grammars_.reset(new (memory) xc::GrammarResolver(nullptr, memory));
    scanner_.reset(new (memory) xc::WFXMLScanner(nullptr, grammars_.get(), memory));
    scanner_->setURIStringPool(grammars_->getStringPool());
    scanner_->setDocHandler(this);
    scanner_->setErrorReporter(this);
    scanner_->setDoNamespaces(true);
    scanner_->setDoSchema(false);
    scanner_->setLoadSchema(false);
    scanner_->setValidationScheme(xc::XMLScanner::Val_Never);
    scanner_->setCalculateSrcOfs(sourceOffsets);
    scanner_->setLoadExternalDTD(false);
    scanner_->setDisableDefaultEntityResolution(true);
    scanner_->setSecurityManager(securityManager);
}

WellFormednessReader::~WellFormednessReader()
{
    // The scanner refers to the grammars; it goes first.
    scanner_.reset();
    grammars_.reset();
}

bool WellFormednessReader::parseFirst(const xc::InputSource& source, xc::XMLPScanToken& token)
{
    return scanner_->scanFirst(source, token);
}

bool WellFormednessReader::parseNext(xc::XMLPScanToken& token)
{
    return scanner_->scanNext(token);
}

void WellFormednessReader::leaveScannerToMemory()
{
    static_cast<void>(scanner_.release());
}

void WellFormednessReader::parseReset(xc::XMLPScanToken& token)
{
    // The scanner's own scanReset of an input source hides the progressive one of its base.
    static_cast<xc::XMLScanner&>(*scanner_).scanReset(token);
}

XMLFilePos WellFormednessReader::getSrcOffset() const
{
    return scanner_->getSrcOffset();
}

void WellFormednessReader::docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection)
{
    if (depth_ == 0) {
        return;
    }
    if (cdataSection && lexical_ != nullptr) {
        lexical_->startCDATA();
    }
    if (content_ != nullptr) {
        content_->characters(chars, length);
    }
    if (cdataSection && lexical_ != nullptr) {
        lexical_->endCDATA();
    }
}

void WellFormednessReader::docComment(const XMLCh* const comment)
{
    if (lexical_ != nullptr) {
        lexical_->comment(comment, xc::XMLString::stringLen(comment));
    }
}

void WellFormednessReader::docPI(const XMLCh* const target, const XMLCh* const data)
{
    if (content_ != nullptr) {
        content_->processingInstruction(target, data);
    }
}

void WellFormednessReader::endDocument()
{
    if (content_ != nullptr) {
        content_->endDocument();
    }
}

void WellFormednessReader::endElement(const xc::XMLElementDecl& element, const unsigned int uriId, const bool,
                                      const XMLCh* const prefix)
{
    if (content_ != nullptr) {
        content_->endElement(scanner_->getURIText(uriId), element.getElementName()->getLocalPart(),
                             qualifiedName(element, prefix));
    }
    endPrefixMappings();
    if (depth_ > 0) {
        --depth_;
    }
}

void WellFormednessReader::endEntityReference(const xc::XMLEntityDecl& entity)
{
    if (lexical_ != nullptr) {
        lexical_->endEntity(entity.getName());
    }
}

void WellFormednessReader::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool)
{
    if (depth_ > 0 && content_ != nullptr) {
        content_->ignorableWhitespace(chars, length);
    }
}

void WellFormednessReader::resetDocument()
{
    depth_ = 0;
    prefixes_.clear();
    prefixCounts_.clear();
}

void WellFormednessReader::startDocument()
{
    if (content_ != nullptr) {
        content_->setDocumentLocator(scanner_->getLocator());
        content_->startDocument();
    }
}

void WellFormednessReader::startElement(const xc::XMLElementDecl& element, const unsigned int uriId,
                                        const XMLCh* const prefix, const xc::RefVectorOf<xc::XMLAttr>& attributes,
                                        const XMLSize_t count, const bool isEmpty, const bool)
{
    if (!isEmpty) {
        ++depth_;
    }
    // Namespace declarations stay in the attribute list, as with the namespace-prefixes feature on.
    unsigned int declared = 0;
    for (XMLSize_t k = 0; k < count; ++k) {
        const xc::XMLAttr* const attribute = attributes.elementAt(k);
        const XMLCh* const attributePrefix = attribute->getPrefix();
        const XMLCh* declaredPrefix = nullptr;
        if (attributePrefix != nullptr && *attributePrefix != 0) {
            if (xc::XMLString::equals(attributePrefix, xc::XMLUni::fgXMLNSString)) {
                declaredPrefix = attribute->getName();
            }
        } else if (xc::XMLString::equals(attribute->getName(), xc::XMLUni::fgXMLNSString)) {
            declaredPrefix = xc::XMLUni::fgZeroLenString;
        }
        if (declaredPrefix != nullptr) {
            if (content_ != nullptr) {
                content_->startPrefixMapping(declaredPrefix, attribute->getValue());
            }
            prefixes_.emplace_back(declaredPrefix);
            ++declared;
        }
    }
    prefixCounts_.push_back(declared);
    if (content_ == nullptr) {
        if (isEmpty) {
            endPrefixMappings();
        }
        return;
    }
    attributes_.setVector(&attributes, count, scanner_.get());
    const XMLCh* const uri = scanner_->getURIText(uriId);
    const XMLCh* const localName = element.getElementName()->getLocalPart();
    const XMLCh* const qName = qualifiedName(element, prefix);
    content_->startElement(uri, localName, qName, attributes_);
    if (isEmpty) {
        content_->endElement(uri, localName, qualifiedName(element, prefix));
        endPrefixMappings();
    }
}

void WellFormednessReader::startEntityReference(const xc::XMLEntityDecl& entity)
{
    if (lexical_ != nullptr) {
        lexical_->startEntity(entity.getName());
    }
}

void WellFormednessReader::XMLDecl(const XMLCh* const version, const XMLCh* const encoding,
                                   const XMLCh* const standalone, const XMLCh* const actualEncoding)
{
    if (declaration_ != nullptr) {
        declaration_->XMLDecl(version, encoding, standalone, actualEncoding);
    }
}

void WellFormednessReader::error(const unsigned int, const XMLCh* const, const xc::XMLErrorReporter::ErrTypes type,
                                 const XMLCh* const text, const XMLCh* const systemId, const XMLCh* const publicId,
                                 const XMLFileLoc line, const XMLFileLoc column)
{
    const xc::SAXParseException exception(text, publicId, systemId, line, column, memory_);
    if (errors_ == nullptr) {
        if (type == xc::XMLErrorReporter::ErrType_Fatal) {
            throw exception;
        }
        return;
    }
    if (type == xc::XMLErrorReporter::ErrType_Warning) {
        errors_->warning(exception);
    } else if (type == xc::XMLErrorReporter::ErrType_Fatal) {
        errors_->fatalError(exception);
    } else {
        errors_->error(exception);
    }
}

void WellFormednessReader::resetErrors()
{
    if (errors_ != nullptr) {
        errors_->resetErrors();
    }
}

const XMLCh* WellFormednessReader::qualifiedName(const xc::XMLElementDecl& element, const XMLCh* prefix)
{
    const xc::QName* const name = element.getElementName();
    if (prefix == nullptr || *prefix == 0) {
        return name->getLocalPart();
    }
    if (xc::XMLString::equals(prefix, name->getPrefix())) {
        return name->getRawName();
    }
    nameBuffer_.assign(prefix);
    nameBuffer_ += u':';
    nameBuffer_ += name->getLocalPart();
    return nameBuffer_.c_str();
}

void WellFormednessReader::endPrefixMappings()
{
    if (prefixCounts_.empty()) {
        return;
    }
    unsigned int count = prefixCounts_.back();
    prefixCounts_.pop_back();
    for (; count > 0 && !prefixes_.empty(); --count) {
        if (content_ != nullptr) {
            content_->endPrefixMapping(prefixes_.back().c_str());
        }
        prefixes_.pop_back();
    }
}

} // namespace tavo::util::xml
