#include "platform/print2/engine/TemplateDokument.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <sstream>

#include "platform/xerces/XercesAlias.h"

namespace tavo::print2 {

namespace xc = tavoxerces;

namespace {

const std::string kLeer;

std::string utf8(const XMLCh* text)
{
    if (text == nullptr || *text == 0) {
        return std::string();
    }
    xc::TranscodeToStr umgesetzt(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(umgesetzt.str()), umgesetzt.length());
}

// Turns every error and fatal error into an exception, so that a template is
// taken whole or not at all.
class StrengerFehlerHandler : public xc::HandlerBase {
public:
    void warning(const xc::SAXParseException&) override {}
    void error(const xc::SAXParseException& e) override { throw e; }
    void fatalError(const xc::SAXParseException& e) override { throw e; }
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

std::size_t tiefe(const xc::DOMNode* wurzel)
{
    // Iterative, so that a hostile nesting cannot exhaust the stack.
    std::size_t maximum = 0;
    std::size_t aktuell = 1;
    const xc::DOMNode* knoten = wurzel;
    while (knoten != nullptr) {
        maximum = std::max(maximum, aktuell);
        if (knoten->getFirstChild() != nullptr) {
            knoten = knoten->getFirstChild();
            ++aktuell;
            continue;
        }
        while (knoten != nullptr && knoten != wurzel && knoten->getNextSibling() == nullptr) {
            knoten = knoten->getParentNode();
            --aktuell;
        }
        if (knoten == nullptr || knoten == wurzel) {
            break;
        }
        knoten = knoten->getNextSibling();
    }
    return maximum;
}

std::unique_ptr<TemplateKnoten> uebertrage(const xc::DOMElement* element)
{
    auto knoten = std::make_unique<TemplateKnoten>();
    knoten->name = utf8(element->getTagName());
    const xc::DOMNamedNodeMap* attribute = element->getAttributes();
    for (XMLSize_t i = 0; attribute != nullptr && i < attribute->getLength(); ++i) {
        const xc::DOMNode* a = attribute->item(i);
        knoten->attribute.emplace_back(utf8(a->getNodeName()), utf8(a->getNodeValue()));
    }
    for (const xc::DOMNode* kind = element->getFirstChild(); kind != nullptr; kind = kind->getNextSibling()) {
        switch (kind->getNodeType()) {
        case xc::DOMNode::ELEMENT_NODE:
            knoten->kinder.push_back(uebertrage(static_cast<const xc::DOMElement*>(kind)));
            break;
        case xc::DOMNode::TEXT_NODE:
        case xc::DOMNode::CDATA_SECTION_NODE:
            knoten->text += utf8(kind->getNodeValue());
            break;
        default:
            break;
        }
    }
    return knoten;
}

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
    if (text.find("<!DOCTYPE") != std::string::npos) {
        fehler_ = "Die Druckvorlage enthaelt eine DOCTYPE-Deklaration; DTDs werden nicht verarbeitet";
        return;
    }
    XercesSitzung sitzung;
    try {
        xc::SecurityManager sicherheit;
        sicherheit.setEntityExpansionLimit(100);
        xc::XercesDOMParser parser;
        parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        parser.setLoadExternalDTD(false);
        parser.setSkipDTDValidation(true);
        parser.setDisableDefaultEntityResolution(true);
        parser.setCreateEntityReferenceNodes(false);
        parser.setCreateCommentNodes(false);
        parser.setSecurityManager(&sicherheit);
        StrengerFehlerHandler handler;
        parser.setErrorHandler(&handler);
        xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "Druckvorlage");
        parser.parse(quelle);
        const xc::DOMDocument* dokument = parser.getDocument();
        const xc::DOMElement* wurzel = dokument == nullptr ? nullptr : dokument->getDocumentElement();
        if (wurzel == nullptr) {
            fehler_ = "Die Druckvorlage enthaelt kein Wurzelelement";
            return;
        }
        if (dokument->getDoctype() != nullptr) {
            fehler_ = "Die Druckvorlage enthaelt eine DOCTYPE-Deklaration; DTDs werden nicht verarbeitet";
            return;
        }
        if (tiefe(wurzel) > kMaxTiefe) {
            fehler_ = "Die Druckvorlage ist tiefer als " + std::to_string(kMaxTiefe) + " Ebenen verschachtelt";
            return;
        }
        auto knoten = uebertrage(wurzel);
        if (knoten->name != "tavoprint") {
            fehler_ = "Das Wurzelelement der Druckvorlage ist '" + knoten->name + "' statt 'tavoprint'";
            return;
        }
        wurzel_ = std::move(knoten);
    } catch (const xc::SAXParseException& e) {
        std::ostringstream meldung;
        meldung << "Die Druckvorlage ist nicht wohlgeformt (Zeile " << e.getLineNumber() << ", Spalte "
                << e.getColumnNumber() << "): " << utf8(e.getMessage());
        fehler_ = meldung.str();
    } catch (const xc::XMLException& e) {
        fehler_ = "Die Druckvorlage kann nicht gelesen werden: " + utf8(e.getMessage());
    } catch (const xc::DOMException& e) {
        fehler_ = "Die Druckvorlage kann nicht gelesen werden: " + utf8(e.getMessage());
    }
}

TemplateDokument::~TemplateDokument() = default;

}  // namespace tavo::print2
