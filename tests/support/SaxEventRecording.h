/*
 * Runs an XML text through Xerces' SAX2 reader or through WellFormednessReader and returns the
 * events as strings that can be compared directly. parseFull and parseLean each set up a parser,
 * attach one Recorder as content, error and lexical handler, and let the shared parse template
 * drive the scan. During the scan the parser calls the Recorder, which calls back into the parser
 * for the source offset. The XML declaration travels separately, through a DeclarationRecorder
 * into the caller's string. Each call builds its own memory manager, security manager and parser,
 * so one run leaves nothing behind for the next.
 */
#pragma once
// Both ways of running the well-formedness scan with the same settings, each writing down every
// event it reports, so that tests and fuzz targets can compare the lean reader with the full one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "platform/xerces/ParseMemory.h"
#include "util/xml/WellFormednessReader.h"
#include "util/xml/XmlEncodingHandler.h"

namespace q71support {


// Makes UTF-16 text printable. A null pointer becomes "(null)" and so stays distinct from an empty
// string. Each code unit from 128 up becomes one '?', so a character stored as a surrogate pair
// gives two.
inline std::string narrow(const XMLCh* text)
{
    std::string out;
    if (text == nullptr) {
        return "(null)";
    }
    for (; *text != 0; ++text) {
        out += *text < 128 ? static_cast<char>(*text) : '?';
    }
    return out;
}

// Every event with the position the locator and the source offset give at that moment.
class Recorder : public xercesc::DefaultHandler
{
public:
    // The callback is asked again at each event, so whatever it refers to must live as long as
    // events arrive.
    explicit Recorder(std::function<XMLFilePos()> offset) : offset_(std::move(offset)) {}

    void setDocumentLocator(const xercesc::Locator* const locator) override
    {
        // Stored before add, so that the "locator" entry already carries a position.
        locator_ = locator;
        add("locator");
    }
    void startDocument() override { add("startDocument"); }
    void endDocument() override { add("endDocument"); }
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const xercesc::Attributes& attributes) override
    {
        // An element x with prefix p bound to "u" and no attributes gives "<{u}x p:x idx=-1",
        // followed by the position.
        std::string text = "<{" + narrow(uri) + "}" + narrow(localName) + " " + narrow(qName);
        for (XMLSize_t k = 0; k < attributes.getLength(); ++k) {
            text += " [{" + narrow(attributes.getURI(k)) + "}" + narrow(attributes.getLocalName(k)) + " " +
                    narrow(attributes.getQName(k)) + " " + narrow(attributes.getType(k)) + " =" +
                    narrow(attributes.getValue(k)) + "]";
        }
        // Also exercises the lookup by qualified name, which gives -1 when the element has no
        // attribute "a".
        text += " idx=" + std::to_string(attributes.getIndex(u"a"));
        add(text);
    }
    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName) override
    {
        add("</{" + narrow(uri) + "}" + narrow(localName) + " " + narrow(qName));
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // The characters come with a length, while narrow stops at a zero, so the copy supplies
        // the terminator.
        add("'" + narrow(std::u16string(chars, length).c_str()) + "'");
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override
    {
        add("ws " + std::to_string(length) + narrow(std::u16string(chars, length).c_str()));
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        add("?" + narrow(target) + " " + narrow(data));
    }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override
    {
        add("map " + narrow(prefix) + "=" + narrow(uri));
    }
    void endPrefixMapping(const XMLCh* const prefix) override { add("unmap " + narrow(prefix)); }
    void comment(const XMLCh* const chars, const XMLSize_t length) override
    {
        add("!--" + narrow(std::u16string(chars, length).c_str()));
    }
    void startCDATA() override { add("cdata"); }
    void endCDATA() override { add("/cdata"); }
    void warning(const xercesc::SAXParseException& e) override { add("warning " + describe(e)); }
    void error(const xercesc::SAXParseException& e) override { add("error " + describe(e)); }
    void fatalError(const xercesc::SAXParseException& e) override
    {
        add("fatal " + describe(e));
        // Ends the scan by throwing a copy. parse catches it and appends a "thrown" entry, so a
        // fatal error shows up twice in the events.
        throw xercesc::SAXParseException(e);
    }

    static std::string describe(const xercesc::SAXParseException& e)
    {
        return narrow(e.getMessage()) + " @" + std::to_string(e.getLineNumber()) + ":" +
               std::to_string(e.getColumnNumber()) + " " + narrow(e.getSystemId());
    }

    std::vector<std::string> events;

private:
    void add(const std::string& text)
    {
        std::string at;
        if (locator_ != nullptr) {
            at = " @" + std::to_string(locator_->getLineNumber()) + ":" + std::to_string(locator_->getColumnNumber());
        }
        events.push_back(text + at + " #" + std::to_string(offset_()));
    }

    std::function<XMLFilePos()> offset_;
    const xercesc::Locator* locator_ = nullptr;
};

// Joins the four parts of the XML declaration with '|'. The text stays empty if no declaration is
// reported, and a second report would be appended to the first.
class DeclarationRecorder : public tavo::util::xml::AbstractXmlDocumentHandler
{
public:
    void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
                 const XMLCh* const actualEncoding) override
    {
        text += narrow(version) + "|" + narrow(encoding) + "|" + narrow(standalone) + "|" + narrow(actualEncoding);
    }
    std::string text;
};

// Swallows whatever parseReset throws, so that the events recorded up to the failure still reach
// the caller.
template <typename Parser>
void resetQuietly(Parser& parser, xercesc::XMLPScanToken& token)
{
    try {
        parser.parseReset(token);
    } catch (...) {
        // A scan that failed may have ended already.
    }
}

// Works with any parser that has parseFirst, parseNext and parseReset, which lets both readers go
// through the same steps. SAX parse errors and Xerces exceptions become a last entry without
// position suffix; other exceptions pass to the caller.
template <typename Parser>
std::vector<std::string> parse(Parser& parser, Recorder& recorder, const std::string& xml)
{
    // The source borrows the bytes of xml without copying or adopting them. "doc" is the system id
    // that describe prints.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "doc", false);
    // An encoding set on the source takes precedence over the one named in the document's
    // declaration.
    source.setEncoding(u"UTF-8");
    xercesc::XMLPScanToken token;
    try {
        bool more = parser.parseFirst(source, token);
        while (more) {
            more = parser.parseNext(token);
        }
    } catch (const xercesc::SAXParseException& e) {
        recorder.events.push_back("thrown " + Recorder::describe(e));
        resetQuietly(parser, token);
    } catch (const xercesc::XMLException& e) {
        recorder.events.push_back("exception " + std::to_string(e.getCode()) + " " + narrow(e.getMessage()));
        resetQuietly(parser, token);
    }
    return recorder.events;
}

// The full reader with the settings the lean one has built in.
inline std::vector<std::string> parseFull(const std::string& xml, std::string& declaration)
{
    // Declared before the parser, which allocates from it, and therefore destroyed after it.
    tavo::xerces::ParseMemory memory;
    xercesc::SecurityManager security;
    std::unique_ptr<xercesc::SAX2XMLReader> parser(xercesc::XMLReaderFactory::createXMLReader(&memory));
    parser->setProperty(xercesc::XMLUni::fgXercesScannerName, const_cast<XMLCh*>(xercesc::XMLUni::fgWFXMLScanner));
    // The "#" offset of each recorded event depends on this setting.
    parser->setFeature(xercesc::XMLUni::fgXercesCalculateSrcOfs, true);
    parser->setFeature(xercesc::XMLUni::fgXercesSchema, false);
    parser->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    // Makes the xmlns declarations appear among the attributes as well as in the prefix mapping
    // events.
    parser->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    parser->setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
    parser->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    // Keeps the parser from opening external entities by itself when no resolver supplies them.
    parser->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
    Recorder recorder([&parser] { return parser->getSrcOffset(); });
    DeclarationRecorder declarations;
    parser->setContentHandler(&recorder);
    parser->setErrorHandler(&recorder);
    parser->setLexicalHandler(&recorder);
    // The SAX2 handlers have no event for the XML declaration, so it is picked up through the
    // advanced document handler.
    parser->installAdvDocHandler(&declarations);
    std::vector<std::string> events = parse(*parser, recorder, xml);
    parser->removeAdvDocHandler(&declarations);
    declaration = declarations.text;
    return events;
}

// Attaches the same handlers as parseFull but sets no features, since they are fixed in the
// reader. Here the security manager goes in through the constructor, and the declaration handler
// has a setter of its own.
inline std::vector<std::string> parseLean(const std::string& xml, std::string& declaration)
{
    tavo::xerces::ParseMemory memory;
    xercesc::SecurityManager security;
    tavo::util::xml::WellFormednessReader parser(&memory, &security);
    Recorder recorder([&parser] { return parser.getSrcOffset(); });
    DeclarationRecorder declarations;
    parser.setContentHandler(&recorder);
    parser.setErrorHandler(&recorder);
    parser.setLexicalHandler(&recorder);
    parser.setDeclarationHandler(&declarations);
    std::vector<std::string> events = parse(parser, recorder, xml);
    declaration = declarations.text;
    return events;
}

} // namespace q71support
