/*
 * Turns the text of a print template into a tree of TemplateKnoten. The constructor first turns
 * away texts the parser must not see, then runs a SAX parse whose events Aufbau joins into nodes,
 * using Utf8 for every name, value and text. Problems in the handler leave the parse as
 * exceptions, which the constructor turns into a message. The lookups on TemplateKnoten then work
 * on the finished tree without the parser.
 */
#include "platform/print2/engine/TemplateDokument.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/xerces/XercesAlias.h"

namespace tavo::print2 {

namespace xc = tavoxerces;

namespace {

// attribut returns a reference, so its answer for an absent attribute must be an object that
// outlives the call.
const std::string kLeer;

// UTF-16 from the parser into UTF-8 through one transcoder of the parser
// library for the whole parse (a transcoder per text costs more than the
// tree).
class Utf8 {
public:
    // The transcoding service exists only after the parser library is initialised, so a Utf8 may
    // be created only while a XercesSitzung or the host keeps it so.
    Utf8()
    {
        xc::XMLTransService::Codes code = xc::XMLTransService::Ok;
        transcoder_.reset(xc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor("UTF-8", code, 4096));
    }
    // Appends to aus instead of replacing it, so a text that arrives in pieces can be collected.
    // Null or empty input leaves aus as it is.
    void anhaengen(const XMLCh* text, std::string& aus)
    {
        if (text == nullptr || *text == 0) {
            return;
        }
        XMLSize_t rest = xc::XMLString::stringLen(text);
        const XMLCh* p = text;
        while (rest > 0) {
            XMLSize_t gelesen = 0;
            // 1024 units at no more than four bytes each fit the 4096 bytes of puffer_. A text of
            // 2500 units goes through as 1024, 1024 and 452.
            const XMLSize_t stueck = std::min<XMLSize_t>(rest, 1024);
            const XMLSize_t bytes = transcoder_->transcodeTo(p, stueck, puffer_, sizeof puffer_, gelesen,
                                                            xc::XMLTranscoder::UnRep_RepChar);
            aus.append(reinterpret_cast<const char*>(puffer_), bytes);
            if (gelesen == 0) {
                break;  // cannot happen with a buffer of four bytes per character
            }
            // Moves on by what was consumed, not by stueck: the transcoder may stop early, for
            // instance before a surrogate pair cut by the block's end.
            p += gelesen;
            rest -= gelesen;
        }
    }
    std::string text(const XMLCh* text)
    {
        std::string aus;
        anhaengen(text, aus);
        return aus;
    }

private:
    std::unique_ptr<xc::XMLTranscoder> transcoder_;
    XMLByte puffer_[4096];
};

// A text of the parser outside a parse (error messages).
std::string utf8(const XMLCh* text)
{
    return Utf8().text(text);
}

// Builds the tree while the parser reads. Every error and fatal error ends
// the parse, so that a template is taken whole or not at all; so does a
// nesting deeper than the engine allows, before it is built.
class Aufbau final : public xc::DefaultHandler {
public:
    struct ZuTief {};

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const xc::Attributes& attribute) override
    {
        // offen_ holds the open ancestors, so 200 levels pass and an element on level 201 throws.
        // The limit also bounds the recursion when the tree is destroyed, since each node owns its
        // children.
        if (offen_.size() >= TemplateDokument::kMaxTiefe) {
            throw ZuTief();
        }
        auto knoten = std::make_unique<TemplateKnoten>();
        utf8_.anhaengen(qname, knoten->name);
        knoten->attribute.reserve(attribute.getLength());
        for (XMLSize_t i = 0; i < attribute.getLength(); ++i) {
            knoten->attribute.emplace_back(utf8_.text(attribute.getQName(i)), utf8_.text(attribute.getValue(i)));
        }
        // Taken before the move empties knoten. The node lives on the heap, so the pointer stays
        // valid when the parent's list of children grows.
        TemplateKnoten* neu = knoten.get();
        if (offen_.empty()) {
            wurzel = std::move(knoten);
        } else {
            offen_.back()->kinder.push_back(std::move(knoten));
        }
        offen_.push_back(neu);
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        if (!offen_.empty()) {
            offen_.pop_back();
        }
    }
    // The parser may deliver one text in several calls. Text before and after a child element runs
    // together in the parent, and the white space between elements is kept.
    void characters(const XMLCh* const text, const XMLSize_t) override
    {
        if (!offen_.empty()) {
            utf8_.anhaengen(text, offen_.back()->text);
        }
    }
    // Warnings neither end the parse nor show up in fehler().
    void warning(const xc::SAXParseException&) override {}
    void error(const xc::SAXParseException& e) override { throw e; }
    void fatalError(const xc::SAXParseException& e) override { throw e; }

    std::unique_ptr<TemplateKnoten> wurzel;

private:
    Utf8 utf8_;
    std::vector<TemplateKnoten*> offen_;
};

// Keeps the parser library initialised while a template is parsed; the host
// has usually done so already, and the calls nest.
class XercesSitzung {
public:
    XercesSitzung() { xc::XMLPlatformUtils::Initialize(); }
    ~XercesSitzung() { xc::XMLPlatformUtils::Terminate(); }
    // A copy would call Terminate a second time for a single Initialize.
    XercesSitzung(const XercesSitzung&) = delete;
    XercesSitzung& operator=(const XercesSitzung&) = delete;
};

}  // namespace

const std::string& TemplateKnoten::attribut(const std::string& attributName) const
{
    // Linear search with exact, case-sensitive comparison; well-formed XML has no attribute twice
    // in an element.
    for (const auto& [n, v] : attribute) {
        if (n == attributName) {
            return v;
        }
    }
    return kLeer;
}

// Tells an absent attribute from one that is present but empty, which attribut cannot.
bool TemplateKnoten::hatAttribut(const std::string& attributName) const
{
    for (const auto& a : attribute) {
        if (a.first == attributName) {
            return true;
        }
    }
    return false;
}

// Looks at direct children only. The node found still belongs to this one.
const TemplateKnoten* TemplateKnoten::kind(const std::string& kindName) const
{
    for (const auto& k : kinder) {
        if (k->name == kindName) {
            return k.get();
        }
    }
    return nullptr;
}

TemplateDokument::TemplateDokument(const std::string& text)
{
    // This also refuses UTF-16 templates, whose ASCII characters contain zero bytes. The byte
    // search for DOCTYPE below would not find the word in such a text.
    if (text.find('\0') != std::string::npos) {
        fehler_ = "Die Druckvorlage enthaelt NUL-Zeichen";
        return;
    }
    // Refused before the parser sees it: no DTD, no entity of a DTD.
    if (text.find("<!DOCTYPE") != std::string::npos) {
        // The search covers the whole text, so the same characters inside a comment or CDATA
        // section are refused too.
        fehler_ = "Die Druckvorlage enthaelt eine DOCTYPE-Deklaration; DTDs werden nicht verarbeitet";
        return;
    }
    // Must stand before aufbau, whose transcoder needs the library, and outside the try block,
    // because the handlers below still convert parser messages.
    XercesSitzung sitzung;
    Aufbau aufbau;
    try {
        // The parser keeps only a pointer to this object. Declared first, it is destroyed after
        // the parser.
        xc::SecurityManager sicherheit;
        sicherheit.setEntityExpansionLimit(100);
        std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
        // Without namespace processing a prefix is just part of the name, and startElement reads
        // only the qualified name.
        parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
        parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        parser->setFeature(xc::XMLUni::fgXercesSkipDTDValidation, true);
        parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        parser->setFeature(xc::XMLUni::fgXercesSchema, false);
        parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
        parser->setContentHandler(&aufbau);
        parser->setErrorHandler(&aufbau);
        // Reads the caller's bytes in place without copying; text outlives the parse, which ends
        // within this constructor.
        xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "Druckvorlage");
        parser->parse(quelle);
    } catch (const Aufbau::ZuTief&) {
        fehler_ = "Die Druckvorlage ist tiefer als " + std::to_string(kMaxTiefe) + " Ebenen verschachtelt";
        return;
    } catch (const xc::SAXParseException& e) {
        std::ostringstream meldung;
        meldung << "Die Druckvorlage ist nicht wohlgeformt (Zeile " << e.getLineNumber() << ", Spalte "
                << e.getColumnNumber() << "): " << utf8(e.getMessage());
        fehler_ = meldung.str();
        return;
    } catch (const xc::XMLException& e) {
        // XMLException is not related to SAXParseException, so it needs a handler of its own.
        fehler_ = "Die Druckvorlage kann nicht gelesen werden: " + utf8(e.getMessage());
        return;
    }
    if (!aufbau.wurzel) {
        fehler_ = "Die Druckvorlage ist nicht wohlgeformt: sie enthaelt kein Wurzelelement";
        return;
    }
    // Compared with any prefix included, so a prefixed tavoprint is refused.
    if (aufbau.wurzel->name != "tavoprint") {
        fehler_ = "Das Wurzelelement der Druckvorlage ist '" + aufbau.wurzel->name + "' statt 'tavoprint'";
        return;
    }
    // Set last, after every check: wurzel() is non-null exactly when fehler() is empty.
    wurzel_ = std::move(aufbau.wurzel);
}

TemplateDokument::~TemplateDokument() = default;

}  // namespace tavo::print2
