#include "comp/tavooxa2/TransferXmlReader.h"

#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/OxaLoggerAdapter.h"
#include "comp/tavooxa2/OxaSteuerungsInformation.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "platform/tavoapi/IProcessingData.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/TraceScope.h"
#include "util/xml/ElementContents.h"
#include "util/xml/XmlReader.h"

namespace tavo::oxa2 {

namespace xml = util::xml;

namespace {

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

// std::to_string writes an int without any locale's grouping.
std::string numbered(const char* before, int number, const char* after)
{
    return before + std::to_string(number) + after;
}

// Indices of the query tree's nodes, by which its results are addressed.
struct Query {
    xml::XmlQuery root;
    int block = 0;
    int datenTeil = 0;
    int header = 0;
    int nutzdaten = 0;
    int version = 0;
    int ticket = 0;
    int empfaenger = 0;
    int empfaengerId = 0;
    int produktName = 0;
    int produktVersion = 0;
    int datenLieferant = 0;
    int info = 0;
};

Query buildQuery()
{
    Query q;
    xml::XmlQuery header("NutzdatenHeader", -1);
    q.version = header.addChild(xml::XmlQuery("@version", -1));
    q.ticket = header.addChild(xml::XmlQuery("NutzdatenTicket[1]", -1));
    q.empfaenger = header.addChild(xml::XmlQuery("Empfaenger[1]", -1));
    q.empfaengerId = header.addChild(xml::XmlQuery("Empfaenger[1]/@id", -1));
    q.produktName = header.addChild(xml::XmlQuery("Hersteller[1]/ProduktName[1]", -1));
    q.produktVersion = header.addChild(xml::XmlQuery("Hersteller[1]/ProduktVersion[1]", -1));
    q.datenLieferant = header.addChild(xml::XmlQuery("DatenLieferant[1]", -1));
    q.info = header.addChild(xml::XmlQuery("Zusatz/Info", -1));
    xml::XmlQuery block("/Korvel[1]/DatenTeil[1]/Nutzdatenblock", -1);
    q.header = block.addChild(header);
    q.nutzdaten = block.addChild(xml::XmlQuery("Nutzdaten", -1));
    q.block = q.root.addChild(block);
    q.datenTeil = q.root.addChild(xml::XmlQuery("/Korvel[1]/DatenTeil[1]", -1));
    return q;
}

// Built once: the query is only read by the scans.
const Query& query()
{
    static const Query q = buildQuery();
    return q;
}

// The envelope query compiled for the scans that skip the payloads, once per thread: results share
// their plan's path texts, and a plan of its own spares each thread contention on them.
const xml::XmlQueryPlan& queryPlan()
{
    thread_local const xml::XmlQueryPlan plan(query().root);
    return plan;
}

void setHeader(OXADaten& block, const xml::XmlResultSet& header, const Query& q)
{
    block.setNutzdatenTicket(header.getValue(q.ticket));
    block.setHeaderVersion(header.getValue(q.version));
    block.setEmpfaenger(header.getValue(q.empfaenger));
    block.setEmpfaengerId(header.getValue(q.empfaengerId));
    block.setProduktName(header.getValue(q.produktName));
    block.setProduktVersion(header.getValue(q.produktVersion));
    block.setDatenLieferant(header.getValue(q.datenLieferant));
    for (const std::string& info : header.getValues(q.info)) {
        block.addZusatzInfo(info);
    }
}

std::unique_ptr<OXADaten> createBlock(int nummer, bool createErklDaten)
{
    if (createErklDaten) {
        return std::make_unique<OXAEErklDaten>();
    }
    return std::make_unique<OXADaten>(numbered("/Korvel[1]/DatenTeil[1]/Nutzdatenblock[", nummer, "]") +
                                      "/Nutzdaten[1]");
}

// Where the read tells the host how far it got; a trial read keeps the reports back.
class Fortschritt
{
public:
    virtual ~Fortschritt();
    virtual void melde(int erledigt, int gesamt) = 0;
};

Fortschritt::~Fortschritt() = default;

class HostFortschritt : public Fortschritt
{
public:
    explicit HostFortschritt(plugin2::iface::IProgress* progress) : progress_(progress) {}
    ~HostFortschritt() override;
    void melde(int erledigt, int gesamt) override
    {
        reportProgress(progress_, plugin2::iface::IProgress::kLesen, erledigt, gesamt);
    }

private:
    plugin2::iface::IProgress* progress_;
};

HostFortschritt::~HostFortschritt() = default;

// The log lines and progress reports of a trial read, in their order, until the read is known to
// stand.
class Zurueckgehalten : public plugin2::iface::IHostLogger, public Fortschritt
{
public:
    ~Zurueckgehalten() override;
    void log(int level, const std::string& text) override { ereignisse_.push_back(Ereignis{true, level, text, 0, 0}); }
    void melde(int erledigt, int gesamt) override
    {
        ereignisse_.push_back(Ereignis{false, 0, std::string(), erledigt, gesamt});
    }

    // Hands everything on as if it had happened now.
    void weitergeben(plugin2::iface::IProgress* progress) const
    {
        for (const Ereignis& ereignis : ereignisse_) {
            if (!ereignis.istLog) {
                reportProgress(progress, plugin2::iface::IProgress::kLesen, ereignis.erledigt, ereignis.gesamt);
            } else if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
                logger->log(ereignis.level, ereignis.text);
            }
        }
    }

private:
    struct Ereignis {
        bool istLog;
        int level;
        std::string text;
        int erledigt;
        int gesamt;
    };
    std::vector<Ereignis> ereignisse_;
};

Zurueckgehalten::~Zurueckgehalten() = default;

// What reading one payload needs beside its block, and what the reader leaves behind.
struct NutzdatenLesung {
    NutzdatenLesung(plugin2::iface::IHostContext* hostContext, OXADaten& block) : logger(hostContext)
    {
        context.steuerungsInformation = &steuerung;
        context.daten = &block;
        context.unbenutzt = &zusatzDaten;
        context.aliasDaten = &kennnummern;
        context.murnDaten = &murn;
    }
    NutzdatenLesung(const NutzdatenLesung&) = delete;
    NutzdatenLesung& operator=(const NutzdatenLesung&) = delete;

    OxaSteuerungsInformation steuerung;
    std::map<std::string, std::string> zusatzDaten;
    OXADaten kennnummern{std::string()};
    OXAMurnDaten murn;
    korvelrules_51_0::KXMLReadContext context;
    OxaLoggerAdapter logger;
    korvelrules_51_0::KXMLMeldungen fehler;
};

// The receipt references and private numbers the reader found, onto the tax return.
void uebernimmErklDaten(const NutzdatenLesung& lesung, OXADaten& block)
{
    block.setMurnDaten(lesung.murn);
    auto& erkl = dynamic_cast<OXAErklDaten&>(block);
    for (const auto& [identifier, nummer] : lesung.kennnummern.getWerte()) {
        erkl.setPrivateKennnummer(identifier, nummer);
    }
}

// The control information onto the block once the reader is through; answers 0 or the code of the
// reader's findings.
int schliesseAb(const NutzdatenLesung& lesung, OXADaten& block)
{
    block.setAnhaengeVersion(lesung.steuerung.getAnhaengeVersion());
    log(1, "Ende einlesen XML.");
    block.setVersion(lesung.steuerung.getVersion());
    block.setArt(lesung.steuerung.getArt());
    if (!lesung.fehler.empty()) {
        log(4, numbered("Das Einlesen durch den OXA-Reader hat ", static_cast<int>(lesung.fehler.size()),
                        " Fehler geliefert: "));
        for (const auto& [schluessel, text] : lesung.fehler) {
            log(4, "Einlesefehler: Code " + util::escapeControlChars(schluessel) + "; Text \"" +
                       util::escapeControlChars(text) + "\"");
        }
        return code::kXmlUnlesbar;
    }
    return code::kOk;
}

// Header and payload of every block into the list; answers 0 or the code of the first failure.
int leseBloecke(plugin2::iface::IHostContext* hostContext, const std::vector<xml::XmlResultSet>& bloecke,
                const Query& q, const korvelrules_51_0::IXMLReader* reader, bool createErklDaten,
                Fortschritt& fortschritt, OXANutzdatenListe& liste)
{
    // The form's reader builds its parser once for all the payloads of the delivery.
    std::optional<korvelrules_51_0::KXMLLeser> leser;
    if (reader != nullptr && typeid(*reader) == typeid(korvelrules_51_0::KXMLReader)) {
        reader = &leser.emplace(static_cast<const korvelrules_51_0::KXMLReader&>(*reader));
    }
    const int n = static_cast<int>(bloecke.size());
    for (int i = 0; i < n; ++i) {
        const xml::XmlResultSet& blockResult = bloecke[static_cast<std::size_t>(i)];
        if (blockResult.getValueCount(q.nutzdaten) > 1) {
            log(4, numbered("Mehrere Nutzdaten-Elemente innerhalb des ", i + 1, ". Nutzdatenblocks gefunden"));
            return code::kMehrereNutzdaten;
        }
        std::unique_ptr<OXADaten> block = createBlock(i + 1, createErklDaten);
        setHeader(*block, blockResult.getResultSet(q.header), q);
        const char* payload = nullptr;
        std::size_t payloadLength = 0;
        if (!blockResult.getRawValue(q.nutzdaten, payload, payloadLength)) {
            log(4, numbered("Kein Nutzdaten-Element innerhalb des ", i + 1, ". Nutzdatenblock gefunden"));
            return code::kXmlUnlesbar;
        }
        fortschritt.melde(i, n);
        if (reader == nullptr) {
            log(4, "Kein OXA-Reader vorhanden");
            return code::kKeinOxaReader;
        }
        log(2, "Lese mit OXA-XML Reader");
        const int code = readXml(hostContext, payload, payloadLength, i + 1, *reader, *block, createErklDaten);
        if (code != code::kOk) {
            return code;
        }
        liste.add(std::move(block));
    }
    return code::kOk;
}

// The contents the payload reader parses: those of every "Nutzdaten" of a block.
const std::vector<xml::ContentPathStep>& nutzdatenPfad()
{
    static const std::vector<xml::ContentPathStep> pfad{
        {"Korvel", true}, {"DatenTeil", true}, {"Nutzdatenblock", false}, {"Nutzdaten", false}};
    return pfad;
}

// One payload read in the pass of the envelope query: the block, what its reader needs and leaves, and
// the reader's log lines, held back until the block's turn comes.
struct VorgelesenerBlock {
    VorgelesenerBlock(plugin2::iface::IHostContext* hostContext, int nummer, bool createErklDaten,
                      const korvelrules_51_0::KXMLReader& reader)
        : block(createBlock(nummer, createErklDaten)),
          lesung(hostContext, *block),
          leser(reader, lesung.context, &lesung.logger, lesung.fehler)
    {
    }

    std::unique_ptr<OXADaten> block;
    NutzdatenLesung lesung;
    korvelrules_51_0::KXMLEingebetteterLeser leser;
    Zurueckgehalten zeilen;
    std::optional<util::LogCapture> capture;
};

// Hands the content of every "Nutzdaten" the query's pass meets to a payload reader of its own.
class Vorleser : public xml::XmlContentForwarding
{
public:
    Vorleser(plugin2::iface::IHostContext* hostContext, const korvelrules_51_0::KXMLReader& reader,
             bool createErklDaten)
        : hostContext_(hostContext), reader_(reader), createErklDaten_(createErklDaten)
    {
    }
    ~Vorleser() override;

    tavoxerces::ContentHandler& beginContent(std::size_t k) override
    {
        auto block = std::make_unique<VorgelesenerBlock>(hostContext_, static_cast<int>(k) + 1, createErklDaten_,
                                                         reader_);
        if (util::getLogger() != nullptr) {
            block->capture.emplace(block->zeilen);
        }
        bloecke_.push_back(std::move(block));
        return bloecke_.back()->leser.handler();
    }
    void endContent(std::size_t) override
    {
        VorgelesenerBlock& block = *bloecke_.back();
        block.leser.finish();
        block.capture.reset();
    }

    std::vector<std::unique_ptr<VorgelesenerBlock>>& bloecke() { return bloecke_; }

private:
    plugin2::iface::IHostContext* hostContext_;
    const korvelrules_51_0::KXMLReader& reader_;
    bool createErklDaten_;
    std::vector<std::unique_ptr<VorgelesenerBlock>> bloecke_;
};

Vorleser::~Vorleser()
{
    // A pass that failed inside a payload leaves its capture open; the latest goes first.
    while (!bloecke_.empty()) {
        bloecke_.pop_back();
    }
}

// What readXml tells about a payload, for one the query's pass has read already.
int schliesseVorgelesenAb(int blockNummer, VorgelesenerBlock& vorgelesen, bool createErklDaten)
{
    util::TraceScope scope(1, "tavo::oxa2::readXml");
    log(1, numbered("nutzdatenIdx=", blockNummer, ""));
    log(1, "Beginne einlesen XML...");
    vorgelesen.zeilen.weitergeben(nullptr);
    if (createErklDaten) {
        try {
            uebernimmErklDaten(vorgelesen.lesung, *vorgelesen.block);
        } catch (const std::bad_cast&) {
            log(4, "Nutzdaten liegen nicht im erwartetem Typ vor.");
        }
    }
    return schliesseAb(vorgelesen.lesung, *vorgelesen.block);
}

// The form's payload reader reads every payload in the pass of the envelope query, so that the
// delivery is parsed once. The read runs on trial with its log lines and progress reports held back,
// for its parser sees each payload inside the delivery, not on its own as the reader's parser does:
// only a read that succeeds throughout, with the payload reader's own checks, stands. On any failure
// the trial is dropped (false) and the caller reads the delivery the full way, which reports the
// failure as it always has.
bool leseMitEinemParsen(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData& daten,
                        const korvelrules_51_0::IXMLReader* reader, bool createErklDaten)
{
    // Another reader, even one derived from it, might accept a payload that is no XML.
    if (reader == nullptr || typeid(*reader) != typeid(korvelrules_51_0::KXMLReader)) {
        return false;
    }
    const auto& formReader = static_cast<const korvelrules_51_0::KXMLReader&>(*reader);
    const std::string& text = daten.getXml();
    // The parser passes over a byte-order mark at the start of its text, which is the one after a
    // first mark here: its offsets would then stand that much short of the bytes.
    constexpr char kMarke[] = "\xEF\xBB\xBF";
    if (text.compare(text.compare(0, 3, kMarke) == 0 ? 3 : 0, 3, kMarke) == 0) {
        return false;
    }
    std::vector<xml::SourceRange> nutzdaten;
    const Query& q = query();
    Zurueckgehalten zurueckgehalten;
    auto liste = std::make_unique<OXANutzdatenListe>();
    const char* datenTeil = nullptr;
    std::size_t datenTeilLength = 0;
    try {
        // Without a logger there is nothing to hold back, and no text is built.
        std::optional<util::LogCapture> capture;
        if (util::getLogger() != nullptr) {
            capture.emplace(zurueckgehalten);
        }
        Vorleser vorleser(hostContext, formReader, createErklDaten);
        xml::XmlResultSet result;
        xml::queryXmlForwarding(result, text.data(), text.size(), queryPlan(), nutzdatenPfad(), vorleser, nutzdaten,
                                "UTF-8", true);
        if (result.hasError() || !result.getRawValue(q.datenTeil, datenTeil, datenTeilLength)) {
            return false;
        }
        for (const xml::SourceRange& inhalt : nutzdaten) {
            // Each content stands between the end of its start tag and its end tag, or the parser's
            // offsets are not the bytes' ones. The payload reader refuses an empty payload, and
            // takes such a start for a text of its own, which inside the delivery is not well-formed.
            if (inhalt.length == 0 || inhalt.offset == 0 || text[inhalt.offset - 1] != '>' ||
                text.compare(inhalt.offset + inhalt.length, 2, "</") != 0 ||
                text.compare(inhalt.offset, 5, "<?xml") == 0 || text.compare(inhalt.offset, 3, kMarke) == 0) {
                return false;
            }
        }
        std::vector<xml::XmlResultSet> bloecke = result.takeResultSets(q.block);
        std::vector<std::unique_ptr<VorgelesenerBlock>>& gelesen = vorleser.bloecke();
        if (bloecke.empty() || bloecke.size() != nutzdaten.size() || gelesen.size() != nutzdaten.size()) {
            return false;
        }
        // Every handed-on content is the one payload of its block.
        for (std::size_t i = 0; i < bloecke.size(); ++i) {
            const std::vector<xml::XmlSpan> werte = bloecke[i].getRawValues(q.nutzdaten);
            if (werte.size() != 1 || werte.front().data != text.data() + nutzdaten[i].offset ||
                werte.front().length != nutzdaten[i].length) {
                return false;
            }
        }
        const int n = static_cast<int>(bloecke.size());
        for (int i = 0; i < n; ++i) {
            VorgelesenerBlock& vorgelesen = *gelesen[static_cast<std::size_t>(i)];
            xml::XmlResultSet& blockResult = bloecke[static_cast<std::size_t>(i)];
            std::vector<xml::XmlResultSet> header = blockResult.takeResultSets(q.header);
            if (header.empty()) {
                header.push_back(blockResult.getResultSet(q.header));
            }
            setHeader(*vorgelesen.block, header.front(), q);
            zurueckgehalten.melde(i, n);
            log(2, "Lese mit OXA-XML Reader");
            if (schliesseVorgelesenAb(i + 1, vorgelesen, createErklDaten) != code::kOk) {
                return false;
            }
            liste->add(std::move(vorgelesen.block));
        }
    } catch (...) {
        return false;
    }
    daten.setDatenTeil(static_cast<std::size_t>(datenTeil - text.data()), datenTeilLength);
    const auto progress = createProgress(hostContext);
    zurueckgehalten.weitergeben(progress.get());
    const int n = static_cast<int>(liste->size());
    daten.setNutzdaten(liste.release());
    reportProgress(progress.get(), plugin2::iface::IProgress::kLesen, n, n);
    return true;
}

int readBloecke(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData& daten,
                const korvelrules_51_0::IXMLReader* reader, bool createErklDaten)
{
    log(2, "Lese DatenTeil...");
    if (leseMitEinemParsen(hostContext, daten, reader, createErklDaten)) {
        return code::kOk;
    }
    const Query& q = query();
    const std::string& text = daten.getXml();
    xml::XmlResultSet result;
    xml::queryXml(result, text.data(), text.size(), q.root, std::string(), nullptr, "UTF-8");
    if (result.hasError()) {
        log(4, "Fehler beim Lesen der XML-Daten: " + util::escapeControlChars(result.getErrorMessage()));
        return code::kXmlUnlesbar;
    }
    const char* datenTeil = nullptr;
    std::size_t datenTeilLength = 0;
    if (!result.getRawValue(q.datenTeil, datenTeil, datenTeilLength)) {
        log(4, "Keinen DatenTeil in den XML-Daten gefunden");
        return code::kKeinDatenTeil;
    }
    daten.setDatenTeil(static_cast<std::size_t>(datenTeil - text.data()), datenTeilLength);

    const std::vector<xml::XmlResultSet> bloecke = result.getResultSets(q.block);
    if (bloecke.empty()) {
        log(4, "Kein Nutzdatenblock in den XML-Daten gefunden");
        return code::kXmlUnlesbar;
    }
    const auto progress = createProgress(hostContext);
    HostFortschritt fortschritt(progress.get());
    auto liste = std::make_unique<OXANutzdatenListe>();
    const int code = leseBloecke(hostContext, bloecke, q, reader, createErklDaten, fortschritt, *liste);
    if (code != code::kOk) {
        return code;
    }
    const int n = static_cast<int>(bloecke.size());
    daten.setNutzdaten(liste.release());
    reportProgress(progress.get(), plugin2::iface::IProgress::kLesen, n, n);
    return code::kOk;
}

}  // namespace

int readNutzdaten(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData* daten,
                  const korvelrules_51_0::IXMLReader* reader, bool createErklDaten)
{
    util::TraceScope scope(2, "tavo::oxa2::readNutzdaten");
    if (daten == nullptr) {
        log(4, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor");
        return code::kInkonsistenterZustand;
    }
    try {
        return readBloecke(hostContext, *daten, reader, createErklDaten);
    } catch (const xml::XmlResultSet::ParseException& e) {
        log(4, std::string("Fehler beim Einlesen des XML-Daten: ") + util::escapeControlChars(e.what()));
        return code::kXmlUnlesbar;
    }
}

int readXml(plugin2::iface::IHostContext* hostContext, const char* start, std::size_t length, int blockNummer,
            const korvelrules_51_0::IXMLReader& reader, OXADaten& block, bool createErklDaten)
{
    util::TraceScope scope(1, "tavo::oxa2::readXml");
    log(1, numbered("nutzdatenIdx=", blockNummer, ""));
    const std::string payload(start, length);
    NutzdatenLesung lesung(hostContext, block);
    try {
        log(1, "Beginne einlesen XML...");
        reader.read(payload, &lesung.context, &lesung.logger, lesung.fehler);
        if (createErklDaten) {
            uebernimmErklDaten(lesung, block);
        }
    } catch (const korvelrules_51_0::XMLException& e) {
        log(4, std::string("XMLException aufgetreten, Nachricht: ") + util::escapeControlChars(e.what()));
        return code::kXmlUnlesbar;
    } catch (const std::bad_cast&) {
        log(4, "Nutzdaten liegen nicht im erwartetem Typ vor.");
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        log(4, std::string("Laufzeitfehler aufgetreten, Nachricht: ") + util::escapeControlChars(e.what()));
        return code::kUnerwarteterFehler;
    }
    return schliesseAb(lesung, block);
}

}  // namespace tavo::oxa2
