#pragma once
// Parse events of one payload read: builds the path, the occurrence indices and the
// value of every leaf element and hands them to the caller's data.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <xercesc/sax2/DefaultHandler.hpp>

#include "korvelrules/kxml/KXMLIdentifierImpl.h"
#include "korvelrules/kxml/UniversalStringTranscoder.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "platform/xerces/XercesAlias.h"

namespace korvelrules_51_0 {

class IDaten;
class ILogger;
class IMurnDaten;
class ISteuerungsInformation;

// How a form's payload names its fields; set once per reader.
struct KXMLReaderKonfiguration {
    std::string rootElementName;
    std::string rootGroupName;
    bool rootInPath = false;
    std::string rootPathName;
    bool readMurnData = false;
};

// Counts the children of one open element by name. Elements have few distinct child
// names, which a flat list finds fastest; past a handful it switches to a hash, so that
// thousands of distinct siblings cost linear time.
class GeschwisterZaehler {
public:
    // The occurrence number of this child among its equally named siblings so far.
    int zaehle(const std::string& name);
    void leeren();

private:
    struct Eintrag {
        std::string name;
        int anzahl;
    };
    static constexpr std::size_t kFlachMax = 16;
    std::vector<Eintrag> flach_;
    std::unique_ptr<std::unordered_map<std::string, int>> gross_;
};

class KXMLNutzdatenHandler : public tavoxerces::DefaultHandler {
public:
    // Deeper payloads are refused: none comes near it, and the cost of a leaf grows with
    // its depth. Counted are the caller's elements, the root included.
    static constexpr std::size_t kMaxTiefe = 256;

    KXMLNutzdatenHandler(const KXMLReadContext& context, const KXMLReaderKonfiguration& konfiguration,
                         ILogger* logger, KXMLMeldungen& meldungen);
    ~KXMLNutzdatenHandler() override;

    // Where the added "<Nutzdaten>" stands (1-based line and column), so that positions
    // in refusals name the caller's text.
    void setUmschlagPosition(std::size_t zeile, std::size_t spalte, std::size_t laenge);

    void setDocumentLocator(const tavoxerces::Locator* const locator) override;
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const tavoxerces::Attributes& attrs) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;

    void warning(const tavoxerces::SAXParseException& exc) override;
    void error(const tavoxerces::SAXParseException& exc) override;
    void fatalError(const tavoxerces::SAXParseException& exc) override;

    const UniversalStringTranscoder& transcoder() const { return transcoder_; }
    // Whether the payload had a root element at all.
    bool hatWurzel() const { return !erstesElement_; }

private:
    struct Ebene {
        std::size_t pfadLaengeDavor;
        GeschwisterZaehler kinder;
    };

    void behandleWurzel(const tavoxerces::Attributes& attrs);
    void behandleAnhaenge(const tavoxerces::Attributes& attrs);
    void merkeAliasUndReferenz(const tavoxerces::Attributes& attrs);
    void oeffne(const std::string& schritt);
    void schliesse();
    void speichereBlatt();
    void meldung(const char* schluessel, const char* text);
    [[noreturn]] void verweigere(const std::string& text) const;
    std::string utf8(const XMLCh* text) const { return transcoder_.toUtf8(text); }

    bool erstesElement_ = true;
    bool sammeln_ = false;
    bool ersteEbeneAnhaenge_ = false;
    std::size_t tiefe_ = 0;

    // The open counted elements; the vector keeps the memory of closed levels.
    std::vector<Ebene> ebenen_;
    std::size_t offen_ = 0;
    GeschwisterZaehler oberste_;
    std::string pfad_;
    KXMLIdentifierImpl identifier_;

    bool hatAlias_ = false;
    std::string alias_;
    bool hatReferenzId_ = false;
    std::string referenzId_;

    IDaten* daten_;
    ISteuerungsInformation* steuerung_;
    IDaten* aliasDaten_;
    IMurnDaten* murnDaten_;

    std::u16string zeichen_;
    std::string name_;
    std::string wert_;
    ILogger* logger_;
    KXMLMeldungen& meldungen_;
    KXMLReaderKonfiguration konfiguration_;
    UniversalStringTranscoder transcoder_;

    const tavoxerces::Locator* locator_ = nullptr;
    std::size_t umschlagZeile_ = 0;
    std::size_t umschlagSpalte_ = 0;
    std::size_t umschlagLaenge_ = 0;
};

} // namespace korvelrules_51_0
