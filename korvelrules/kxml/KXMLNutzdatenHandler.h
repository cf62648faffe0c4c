#pragma once
// Parse events of one payload read: builds the path, the occurrence indices and the
// value of every leaf element and hands them to the caller's data.

#include <cstddef>
#include <cstdint>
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

// Counts the children of the open elements by name, for the innermost open element. Elements
// have few distinct child names, which a flat list finds fastest; past a handful an element's
// names move to a hash, so that thousands of distinct siblings cost linear time. The children of
// an element are counted only while it is the innermost open one (its open child is closed
// first), so the flat lists of all open elements form one stack: a level is opened for every
// element, and one list and one text for all of them cost nothing per level once they have grown.
class GeschwisterZaehler {
public:
    GeschwisterZaehler();
    ~GeschwisterZaehler();

    // The occurrence number of this child of the innermost open element among its equally
    // named siblings so far.
    int zaehle(const std::string& name);
    // The child last counted becomes the innermost open element, with no children yet.
    void oeffneEbene();
    // Its parent becomes the innermost open element again; the outermost level stays open.
    void schliesseEbene();

private:
    // A name of a flat list: where its text stands in namen_.
    struct Eintrag {
        std::size_t anfang;
        std::size_t laenge;
        int anzahl;
    };
    struct Ebene {
        std::size_t ersterEintrag = 0;
        std::size_t namenAnfang = 0;
        // One bit per hash class of the level's names in the flat list: a name whose bit is not
        // set is new, so the first child of each name (most children are) is counted without
        // comparing it to the others. A set bit only means the list has to be searched.
        std::uint64_t gesehen = 0;
        std::unique_ptr<std::unordered_map<std::string, int>> gross;
    };
    static constexpr std::size_t kFlachMax = 16;

    std::vector<Eintrag> eintraege_;
    std::string namen_;
    // The open levels; the vector keeps the levels closed.
    std::vector<Ebene> ebenen_;
    std::size_t offen_ = 1;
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

    // The path length before each open counted element; the vector keeps its memory.
    std::vector<std::size_t> pfadLaengen_;
    GeschwisterZaehler geschwister_;
    // The path and indices of the open elements, which every leaf's value is stored under.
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
    // The reader's, which outlives its handlers.
    const KXMLReaderKonfiguration& konfiguration_;
    UniversalStringTranscoder transcoder_;

    const tavoxerces::Locator* locator_ = nullptr;
    std::size_t umschlagZeile_ = 0;
    std::size_t umschlagSpalte_ = 0;
    std::size_t umschlagLaenge_ = 0;
};

} // namespace korvelrules_51_0
