/*
 * Parses payload text with Xerces and passes the events to a KXMLNutzdatenHandler, which fills the
 * caller's context. The payload is parsed between an added wrapper element, behind any prolog.
 * KXMLReader holds the configuration and hands each read to a short-lived KXMLLeser; a KXMLLeser
 * used directly keeps its parser from read to read. KXMLEingebetteterLeser has no parser and lends
 * its handler to a foreign one, after which finish makes the closing checks. Both ways end with
 * the same debug text if the logger asks for it.
 */
#include "korvelrules/kxml/KXMLReader.h"

#include <algorithm>
#include <exception>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/kxml/MemBufSequenceInputSource.h"
#include "platform/xerces/ParseMemory.h"

namespace korvelrules_51_0 {

namespace {

constexpr char kUmschlagAuf[] = "<Nutzdaten>";
constexpr char kUmschlagZu[] = "</Nutzdaten>";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kKeinElement[] = "Die Nutzdaten enthalten kein Element.";
// No entity can be declared (a document type cannot stand inside the added wrapper),
// so no expansion is legitimate; the limit guards any parser path that gets there.
constexpr XMLSize_t kEntityExpansionLimit = 100;

bool istXmlLeerraum(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes that must stay in front of the added "<Nutzdaten>": a byte-order mark and an
// XML declaration are only valid at the very start of the parsed text.
std::size_t prologLaenge(const std::string& nutzdaten)
{
    // With a byte-order mark, <?xml version="1.0"?> and then <A/>, the mark gives 3, "?>" is found
    // at 22, and the result is 24. Without either part it is 0.
    std::size_t laenge = 0;
    if (nutzdaten.compare(0, 3, kByteOrderMark) == 0) {
        laenge = 3;
    }
    // The blank after "<?xml" tells a declaration from a processing instruction such as
    // <?xml-stylesheet ...?>, which may stand inside the wrapper.
    if (nutzdaten.compare(laenge, 5, "<?xml") == 0 && laenge + 5 < nutzdaten.size() &&
        istXmlLeerraum(nutzdaten[laenge + 5])) {
        const std::size_t ende = nutzdaten.find("?>", laenge + 5);
        // A declaration that is never closed is not counted as prolog, so it lands behind the
        // wrapper's start tag and is left to the parser.
        if (ende != std::string::npos) {
            laenge = ende + 2;
        }
    }
    return laenge;
}

// A document type cannot stand inside the added wrapper, so the parser refuses it anyway;
// the common case, right after the prolog, gets a message that says why.
bool beginntMitDoctype(const std::string& nutzdaten, std::size_t prolog)
{
    std::size_t k = prolog;
    while (k < nutzdaten.size() && istXmlLeerraum(nutzdaten[k])) {
        ++k;
    }
    // At the end of the text k equals the size, which compare accepts: it then compares an empty
    // piece and the answer is false.
    return nutzdaten.compare(k, 9, "<!DOCTYPE") == 0;
}

void setzeUmschlagPosition(KXMLNutzdatenHandler& handler, const std::string& nutzdaten, std::size_t prolog)
{
    std::size_t zeile = 1;
    std::size_t zeilenAnfang = nutzdaten.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    for (std::size_t k = zeilenAnfang; k < prolog; ++k) {
        if (nutzdaten[k] == '\n') {
            ++zeile;
            zeilenAnfang = k + 1;
        }
    }
    // The sizeof of a literal includes its closing null character, hence the - 1: the length
    // handed over is 11.
    handler.setUmschlagPosition(zeile, prolog - zeilenAnfang + 1, sizeof(kUmschlagAuf) - 1);
}

void konfiguriere(tavoxerces::SAX2XMLReader& parser, tavoxerces::SecurityManager& sicherheit)
{
    parser.setFeature(tavoxerces::XMLUni::fgSAX2CoreValidation, false);
    parser.setFeature(tavoxerces::XMLUni::fgSAX2CoreNameSpaces, true);
    parser.setFeature(tavoxerces::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser.setFeature(tavoxerces::XMLUni::fgXercesLoadExternalDTD, false);
    // Nothing from outside is fetched: no schema named by an xsi attribute is loaded.
    parser.setFeature(tavoxerces::XMLUni::fgXercesSchema, false);
    parser.setFeature(tavoxerces::XMLUni::fgXercesLoadSchema, false);
    sicherheit.setEntityExpansionLimit(kEntityExpansionLimit);
    // The parser keeps the address only, so the security manager has to live as long as the
    // parser.
    parser.setProperty(tavoxerces::XMLUni::fgXercesSecurityManager, &sicherheit);
}

// Lists the paths of the fields in the data, without their values. The iterator is owned here; a
// null one gives a text without fields, and a null identifier gives an empty field entry.
std::string debugAusgabe(const IDaten& daten, const ISteuerungsInformation& steuerung)
{
    using namespace kxmlreader;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    const std::string art = steuerung.getArt();
    const std::string version = steuerung.getVersion();
    text << ErgebnisDesReaders << art << "_" << version << "): " << TestfallAuf << art << "-" << version << "\" "
         << MethodeCheckAll << DatenAuf;
    const std::unique_ptr<IDatenIterator> it(daten.createIterator());
    for (; it && it->isValid(); it->next()) {
        const IIdentifier* identifier = it->getIdentifier();
        text << FeldAuf << (identifier != nullptr ? druckbarerPfad(*identifier) : std::string()) << ElementEnde;
    }
    text << DatenZu << ErgebnisAuf << ErgebnisZu << TestfallZu;
    return text.str();
}

void schreibeDebugAusgabe(ILogger& logger, const IDaten& daten, const ISteuerungsInformation& steuerung)
{
    std::string zeile;
    // By now the payload has been read, so a standard exception while the text is built becomes
    // the logged line instead of failing the read.
    try {
        zeile = debugAusgabe(daten, steuerung);
    } catch (const std::exception& e) {
        zeile = std::string(kxmlreader::DebugAusgabeFehler) + e.what();
    }
    logger.debug(zeile);
}

} // namespace

KXMLReader::KXMLReader(std::string rootElementName, std::string rootGroupName, bool rootInPath,
                       std::string rootPathName, bool wrapNutzdaten, bool readMurnData)
    : wrapNutzdaten_(wrapNutzdaten)
{
    konfiguration_.rootElementName = std::move(rootElementName);
    konfiguration_.rootGroupName = std::move(rootGroupName);
    konfiguration_.rootInPath = rootInPath;
    konfiguration_.rootPathName = std::move(rootPathName);
    konfiguration_.readMurnData = readMurnData;
}

KXMLReader::~KXMLReader() = default;

void KXMLReader::read(const std::string& nutzdaten, KXMLReadContext* context, ILogger* logger,
                      KXMLMeldungen& meldungen) const
{
    // Each call builds a parser and drops it again, so calls on one reader share its configuration
    // but no parse state.
    KXMLLeser(*this).read(nutzdaten, context, logger, meldungen);
}

// Holds what is costly to build and the same for every payload. The settings are made once, here;
// a read changes only the handlers and the source.
struct KXMLLeser::Parser {
    Parser() : sax(tavoxerces::XMLReaderFactory::createXMLReader(&speicher)) { konfiguriere(*sax, sicherheit); }

    // Declared before the parser, which refers to them until it is destroyed.
    tavo::xerces::ParseMemory speicher;
    tavoxerces::SecurityManager sicherheit;
    const std::unique_ptr<tavoxerces::SAX2XMLReader> sax;
};

KXMLLeser::KXMLLeser(const KXMLReader& reader) : reader_(reader) {}

KXMLLeser::~KXMLLeser() = default;

void KXMLLeser::read(const std::string& nutzdaten, KXMLReadContext* context, ILogger* logger,
                     KXMLMeldungen& meldungen) const
{
    if (nutzdaten.empty()) {
        throw std::runtime_error("Die uebergebenen Nutzdaten duerfen nicht leer sein");
    }
    if (context == nullptr || context->daten == nullptr || context->steuerungsInformation == nullptr) {
        throw std::invalid_argument("Der Lesekontext der Nutzdaten braucht Daten und Steuerungsinformationen");
    }

    const std::size_t prolog = prologLaenge(nutzdaten);
    if (beginntMitDoctype(nutzdaten, prolog)) {
        throw XMLException("", "", "", "Fehler beim Parsen des kXMLs: DOCTYPE-Deklarationen sind in den Nutzdaten "
                                       "nicht zulaessig.");
    }

    // If building the parser throws, parser_ stays null and the next read tries again.
    if (!parser_) {
        parser_ = std::make_unique<Parser>();
    }
    tavoxerces::SAX2XMLReader* const parser = parser_->sax.get();

    // Path, sibling counts and the first-element flag belong to a single payload, so every read
    // needs a new handler.
    KXMLNutzdatenHandler handler(*context, reader_.konfiguration_, logger, meldungen);
    parser->setContentHandler(&handler);
    parser->setErrorHandler(&handler);

    setzeUmschlagPosition(handler, nutzdaten, prolog);
    MemBufSequenceInputSource quelle(reader_.systemId_);
    // The order of the buffers is the order of the parsed text: prolog, start tag, rest of the
    // payload, end tag. <A/><B/> is thus parsed as <Nutzdaten><A/><B/></Nutzdaten>.
    if (prolog > 0) {
        quelle.addBuffer(nutzdaten.data(), prolog);
    }
    quelle.addBuffer(kUmschlagAuf, sizeof(kUmschlagAuf) - 1);
    quelle.addBuffer(nutzdaten.data() + prolog, nutzdaten.size() - prolog);
    quelle.addBuffer(kUmschlagZu, sizeof(kUmschlagZu) - 1);

    std::string fehler;
    // Cleared only once parse has returned, so a failure counts even when its message is empty.
    bool fehlgeschlagen = true;
    try {
        parser->parse(quelle);
        fehlgeschlagen = false;
    } catch (const tavoxerces::SAXException& e) {
        fehler = handler.transcoder().toUtf8(e.getMessage());
    } catch (const tavoxerces::XMLException& e) {
        fehler = handler.transcoder().toUtf8(e.getMessage());
    } catch (...) {
        // Catches whatever else leaves the parse, such as a standard exception from a handler
        // callback, whose own text is not passed on. Nothing may escape here, because the handlers
        // still have to be detached below.
        fehler = "Unexpected Exception\n";
    }
    // The wrapper alone is well-formed, so a payload of nothing but blanks parses without error;
    // only the handler knows that no element came.
    if (!fehlgeschlagen && !handler.hatWurzel()) {
        fehlgeschlagen = true;
        fehler = kKeinElement;
    }
    // The parser outlives this call but the handler does not, so both pointers are cleared before
    // the throw below can leave the function.
    parser->setContentHandler(nullptr);
    parser->setErrorHandler(nullptr);
    if (fehlgeschlagen) {
        throw XMLException("", "", "", "Fehler beim Parsen des kXMLs: " + fehler);
    }
    if (logger != nullptr && logger->isDebugEnabled()) {
        schreibeDebugAusgabe(*logger, *context->daten, *context->steuerungsInformation);
    }
}

KXMLEingebetteterLeser::KXMLEingebetteterLeser(const KXMLReader& reader, KXMLReadContext& context,
                                               ILogger* logger, KXMLMeldungen& meldungen)
    : context_(context), logger_(logger), handler_(context, reader.konfiguration_, logger, meldungen)
{
    // finish dereferences both pointers without asking again, so it relies on this check.
    if (context.daten == nullptr || context.steuerungsInformation == nullptr) {
        throw std::invalid_argument("Der Lesekontext der Nutzdaten braucht Daten und Steuerungsinformationen");
    }
}

KXMLEingebetteterLeser::~KXMLEingebetteterLeser() = default;

// Parse errors surface at the parser that drives the handler; what is left to check here is that
// the payload had an element.
void KXMLEingebetteterLeser::finish() const
{
    if (!handler_.hatWurzel()) {
        throw XMLException("", "", "", std::string("Fehler beim Parsen des kXMLs: ") + kKeinElement);
    }
    if (logger_ != nullptr && logger_->isDebugEnabled()) {
        schreibeDebugAusgabe(*logger_, *context_.daten, *context_.steuerungsInformation);
    }
}

std::string druckbarerPfad(const IIdentifier& identifier)
{
    std::vector<std::string> schritte;
    const std::string& name = identifier.getName();
    // A leading slash is skipped so that it yields no empty first step: /A/B gives A and B.
    std::size_t anfang = name.empty() || name[0] != '/' ? 0 : 1;
    // The bound includes the size itself, so a trailing slash gives a last, empty step. An empty
    // name gives no step at all.
    while (anfang <= name.size() && !name.empty()) {
        const std::size_t ende = std::min(name.find('/', anfang), name.size());
        schritte.push_back(name.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    const std::vector<long>& indices = identifier.getIndices();
    std::ostringstream text;
    // The classic locale keeps digit grouping out of the numbers, whatever the global locale is.
    text.imbue(std::locale::classic());
    text << "/[";
    // A usb of -2 leaves the brackets empty; any other number is printed, so 3 gives "/[3]".
    if (identifier.getUsb() != -2) {
        text << identifier.getUsb();
    }
    text << "]";
    // The longer list decides, and the shorter one leaves gaps: /A with 1, 2 gives "/[]/A[1]/[2]",
    // and /A/B with only 1 gives "/[]/A[1]/B[]".
    const std::size_t anzahl = std::max(schritte.size(), indices.size());
    // Two indices for more than two steps are shown at the first and the last step: /A/B/C with 1,
    // 2 gives "/[]/A[1]/B[]/C[2]". Otherwise indices go to the steps from the left.
    const bool ersterUndLetzter = indices.size() == 2 && schritte.size() > 2;
    for (std::size_t k = 0; k < anzahl; ++k) {
        text << "/" << (k < schritte.size() ? schritte[k] : std::string()) << "[";
        if (ersterUndLetzter) {
            if (k == 0) {
                text << indices[0];
            } else if (k + 1 == anzahl) {
                text << indices[1];
            }
        } else if (k < indices.size()) {
            text << indices[k];
        }
        text << "]";
    }
    return text.str();
}

} // namespace korvelrules_51_0
