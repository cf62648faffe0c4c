#include "platform/print2/engine/TemplateDokument.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdint>
#include <sstream>

#include "platform/xerces/XercesAlias.h"

namespace tavo::print2 {

namespace xc = tavoxerces;

namespace {

const std::string kLeer;

// UTF-16 from the parser into UTF-8. Written out here: one transcoder object
// per text would cost more than building the whole tree.
void alsUtf8(const XMLCh* text, std::string& aus)
{
    if (text == nullptr) {
        return;
    }
    for (const XMLCh* p = text; *p != 0; ++p) {
        std::uint32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            aus += static_cast<char>(c);
        } else if (c < 0x800) {
            aus += static_cast<char>(0xC0 | (c >> 6));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            aus += static_cast<char>(0xE0 | (c >> 12));
            aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            aus += static_cast<char>(0xF0 | (c >> 18));
            aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

std::string utf8(const XMLCh* text)
{
    std::string aus;
    alsUtf8(text, aus);
    return aus;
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
        if (offen_.size() >= TemplateDokument::kMaxTiefe) {
            throw ZuTief();
        }
        auto knoten = std::make_unique<TemplateKnoten>();
        alsUtf8(qname, knoten->name);
        knoten->attribute.reserve(attribute.getLength());
        for (XMLSize_t i = 0; i < attribute.getLength(); ++i) {
            knoten->attribute.emplace_back(utf8(attribute.getQName(i)), utf8(attribute.getValue(i)));
        }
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
    void characters(const XMLCh* const text, const XMLSize_t) override
    {
        if (!offen_.empty()) {
            alsUtf8(text, offen_.back()->text);
        }
    }
    void warning(const xc::SAXParseException&) override {}
    void error(const xc::SAXParseException& e) override { throw e; }
    void fatalError(const xc::SAXParseException& e) override { throw e; }

    std::unique_ptr<TemplateKnoten> wurzel;

private:
    std::vector<TemplateKnoten*> offen_;
};

// Keeps the parser library initialised while a template is parsed; the host
// has usually done so already, and the calls nest.
class XercesSitzung {
public:
    XercesSitzung() { xc::XMLPlatformUtils::Initialize(); }
    ~XercesSitzung() { xc::XMLPlatformUtils::Terminate(); }
    XercesSitzung(const XercesSitzung&) = delete;
    XercesSitzung& operator=(const XercesSitzung&) = delete;
};

}  // namespace

const std::string& TemplateKnoten::attribut(const std::string& attributName) const
{
    for (const auto& [n, v] : attribute) {
        if (n == attributName) {
            return v;
        }
    }
    return kLeer;
}

bool TemplateKnoten::hatAttribut(const std::string& attributName) const
{
    for (const auto& a : attribute) {
        if (a.first == attributName) {
            return true;
        }
    }
    return false;
}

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
    if (text.find('\0') != std::string::npos) {
        fehler_ = "Die Druckvorlage enthaelt NUL-Zeichen";
        return;
    }
    // Refused before the parser sees it: no DTD, no entity of a DTD.
    if (text.find("<!DOCTYPE") != std::string::npos) {
        fehler_ = "Die Druckvorlage enthaelt eine DOCTYPE-Deklaration; DTDs werden nicht verarbeitet";
        return;
    }
    XercesSitzung sitzung;
    Aufbau aufbau;
    try {
        xc::SecurityManager sicherheit;
        sicherheit.setEntityExpansionLimit(100);
        std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
        parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
        parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        parser->setFeature(xc::XMLUni::fgXercesSkipDTDValidation, true);
        parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        parser->setFeature(xc::XMLUni::fgXercesSchema, false);
        parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
        parser->setContentHandler(&aufbau);
        parser->setErrorHandler(&aufbau);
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
        fehler_ = "Die Druckvorlage kann nicht gelesen werden: " + utf8(e.getMessage());
        return;
    }
    if (!aufbau.wurzel) {
        fehler_ = "Die Druckvorlage ist nicht wohlgeformt: sie enthaelt kein Wurzelelement";
        return;
    }
    if (aufbau.wurzel->name != "tavoprint") {
        fehler_ = "Das Wurzelelement der Druckvorlage ist '" + aufbau.wurzel->name + "' statt 'tavoprint'";
        return;
    }
    wurzel_ = std::move(aufbau.wurzel);
}

TemplateDokument::~TemplateDokument() = default;

}  // namespace tavo::print2
