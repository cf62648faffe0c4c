/*
 * Runs one print job from template and data to the PDF file. laufeAb reads the template, fills the
 * global variables, indexes the data and creates the attendants and fixations; then it walks the
 * "laufdaten" tree, printing what has values. Each element walked opens a variable level, tells
 * the attendants of its begin and end, and renders its template into a band that fluss_ puts on a
 * page. Headings wait in ueberschriften_ until a value below them prints, then in vorspann_ until
 * the next band is placed. Page templates are rendered last because they need the total number of
 * pages.
 */
#include "platform/print2/engine/PrintLauf.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/print2/EngineLog.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/PrintKeys.h"
#include "platform/print2/engine/EngineConditions.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::print2 {

namespace {

using Ebene = FormatStateVariables::Ebene;

// Stops templates that refer to themselves. Nested child elements raise the depth as well as
// references do.
constexpr int kMaxVerweistiefe = 16;
// References may fan out; one template renders at most this many elements.
constexpr int kMaxElementeJeVorlage = 20000;
// Holds when a repetition block names no "max" of its own.
constexpr int kStandardWiederholungen = 99;

// A local level for the time of a scope.
class EbeneOffen {
public:
    // Pairs the push with a pop in the destructor, so the level is also closed when an attendant
    // throws. The reference must not be used beyond that.
    EbeneOffen(FormatState& state, Ebene ebene) : state_(state), ebene_(state.pushLevel(ebene)) {}
    ~EbeneOffen() { state_.popLevel(); }
    EbeneOffen(const EbeneOffen&) = delete;
    EbeneOffen& operator=(const EbeneOffen&) = delete;
    FormatStateVariables& operator*() const { return ebene_; }
    FormatStateVariables* operator->() const { return &ebene_; }

private:
    FormatState& state_;
    FormatStateVariables& ebene_;
};

// The template element being walked, as the attendants see it.
class Instanz {
public:
    // Makes a template out of the XML node and sets aktuell, which is PrintLauf's instanz_, to it.
    // The previous value is saved in the initialiser list, before the body overwrites it, and
    // comes back in the destructor; so nested elements restore their parent even on an exception.
    Instanz(const std::string& name, const TemplateKnoten& knoten, FormatTemplateInstanceAbstract*& aktuell)
        : konfiguration_(new XMLConfigObject()), aktuell_(aktuell), vorher_(aktuell)
    {
        konfiguration_->configure(knoten.name, knoten.attribute);
        vorlage_ = new FormatTemplate(name, konfiguration_);
        instanz_ = std::make_unique<FormatTemplateInstance>(vorlage_.get());
        aktuell_ = instanz_.get();
    }
    // For a template built by the caller, as the group of a multiple-entry row, which brings its
    // own configuration.
    Instanz(BaseIntrusivePtr<FormatTemplate> vorlage, FormatTemplateInstanceAbstract*& aktuell)
        : vorlage_(std::move(vorlage)), aktuell_(aktuell), vorher_(aktuell)
    {
        instanz_ = std::make_unique<FormatTemplateInstance>(vorlage_.get());
        aktuell_ = instanz_.get();
    }
    ~Instanz() { aktuell_ = vorher_; }
    Instanz(const Instanz&) = delete;
    Instanz& operator=(const Instanz&) = delete;
    FormatTemplateInstanceAbstract* get() const { return instanz_.get(); }

private:
    BaseIntrusivePtr<XMLConfigObject> konfiguration_;
    BaseIntrusivePtr<FormatTemplate> vorlage_;
    // Holds a bare pointer to vorlage_; being declared after it, it is destroyed first.
    std::unique_ptr<FormatTemplateInstance> instanz_;
    FormatTemplateInstanceAbstract*& aktuell_;
    FormatTemplateInstanceAbstract* vorher_;
};

// Blanks around a part are cut and empty parts dropped: " a, ,b" gives "a" and "b".
std::vector<std::string> teileListe(const std::string& text)
{
    std::vector<std::string> teile;
    for (std::string teil : PrintUtil_splitStringX(text, ",")) {
        const auto anfang = teil.find_first_not_of(" \t\r\n");
        if (anfang == std::string::npos) {
            continue;
        }
        teile.push_back(teil.substr(anfang, teil.find_last_not_of(" \t\r\n") - anfang + 1));
    }
    return teile;
}

// Reads direct children only and gives a map in any case, empty when the node has no variables, so
// callers need no null test.
BaseIntrusivePtr<SimplyTypedMap> variablenVon(const TemplateKnoten& knoten)
{
    BaseIntrusivePtr<SimplyTypedMap> variablen(new SimplyTypedMap());
    for (const auto& kind : knoten.kinder) {
        if (kind->name == "variable" || kind->name == "textvariable") {
            variablen->setStringVariable(kind->attribut("varname"), kind->attribut("varstringwert"));
        }
    }
    return variablen;
}

std::size_t anzahlZeichen(const std::string& utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte umlaut is
    // one character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Counts slashes, which fits paths with a leading one: "/a/b" has two levels, while "a/b" would
// count as one.
std::size_t anzahlEbenen(const std::string& pfad)
{
    return static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'));
}

// Pages a "druckbereich" covers: "" the first page only, "N", "N-", "N-M".
bool imDruckbereich(const std::string& bereich, int seite)
{
    if (bereich.empty()) {
        return seite == 1;
    }
    const auto strich = bereich.find('-');
    int von = 0;
    int bis = 0;
    // For "2-5" strich is 1 and von becomes 2. Without a hyphen substr takes the whole text, so
    // "3" gives 3. A start that is no number matches no page.
    if (!parseInt(bereich.substr(0, strich), von)) {
        return false;
    }
    if (strich == std::string::npos) {
        return seite == von;
    }
    const std::string rest = bereich.substr(strich + 1);
    // "2-" is open at the end and covers page 2 and all after it.
    if (rest.empty()) {
        return seite >= von;
    }
    return parseInt(rest, bis) && seite >= von && seite <= bis;
}

// The global variables and the "ausgabe" list may stand at the root or inside
// "fixierungen".
std::vector<const TemplateKnoten*> abschnitte(const TemplateKnoten& wurzel)
{
    // The root comes first, so where both places set the same global variable, the one in
    // "fixierungen" is written last. The pointers refer to nodes of the template tree.
    std::vector<const TemplateKnoten*> bereiche{&wurzel};
    if (const TemplateKnoten* f = wurzel.kind("fixierungen")) {
        bereiche.push_back(f);
    }
    return bereiche;
}

// Forwards the drawing to the PDF and keeps the texts for the protocol.
class ProtokollZeichner final : public DruckZeichner {
public:
    // texte may be null when no protocol is wanted; the drawing is forwarded all the same.
    ProtokollZeichner(DruckZeichner& ziel, std::vector<std::string>* texte) : ziel_(ziel), texte_(texte) {}
    double textBreite(const std::string& text, double schriftgroesse, bool fett) const override
    {
        return ziel_.textBreite(text, schriftgroesse, fett);
    }
    void text(double x, double y, const std::string& text, double schriftgroesse, bool fett, double drehung,
              double grau) override
    {
        // Keeps the UTF-8 text as the band passes it, before PdfDokument replaces characters its
        // code page lacks.
        if (texte_ != nullptr) {
            texte_->push_back(text);
        }
        ziel_.text(x, y, text, schriftgroesse, fett, drehung, grau);
    }
    void linie(double x1, double y1, double x2, double y2, double linienbreite) override
    {
        ziel_.linie(x1, y1, x2, y2, linienbreite);
    }
    void rechteck(double x, double y, double breite, double hoehe, double linienbreite) override
    {
        ziel_.rechteck(x, y, breite, hoehe, linienbreite);
    }

private:
    DruckZeichner& ziel_;
    std::vector<std::string>* texte_;
};

// Looks at the direct children only; a break inside a nested row is not found.
bool enthaeltUmbruch(const DruckContainer& container)
{
    for (const auto& e : container.getElemente()) {
        if (dynamic_cast<const DruckSeitenumbruch*>(e.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A template already parsed is shared and stays const; otherwise it is parsed here. A failure does
// not show until ausfuehren finds no root.
PrintLauf::PrintLauf(const DruckAuftrag& auftrag)
    : auftrag_(auftrag),
      dokument_(auftrag.dokument ? auftrag.dokument : std::make_shared<const TemplateDokument>(auftrag.druckvorlage))
{
}

PrintLauf::~PrintLauf()
{
    // Attendants may hold contexts and the fixations the service: release
    // them before the stores they point into.
    attendants_.clear();
    fixierungen_.clear();
    bedingungen_.clear();
    zellen_.clear();
    ueberschriften_.clear();
    state_.clear();
}

template <class T>
void PrintLauf::anAlle(T aufruf)
{
    // Begin and end calls go through the attendants in the same order, that of
    // "benutzeKomponenten". Where two write the same variable, the later one therefore has the
    // last word.
    for (const auto& attendant : attendants_) {
        aufruf(*attendant);
    }
}

std::string PrintLauf::aufloesen(const std::string& text) const
{
    return resolveVariables(state_, text);
}

FormatState* PrintLauf::getFormatState() const
{
    // The channel's interface is const, yet elements write variables through this pointer, as the
    // column heading does with "spalte.text".
    return const_cast<FormatState*>(&state_);
}

double PrintLauf::getSeitenbreite() const
{
    return fluss_.nutzbareBreite();
}

BaseIntrusivePtr<DruckZeile> PrintLauf::nimmZelle(const std::string& position)
{
    const auto it = zellen_.find(position);
    if (it == zellen_.end()) {
        return {};
    }
    // The map may hold the last reference, so the pointer is copied before the entry is erased.
    BaseIntrusivePtr<DruckZeile> zelle = it->second;
    zellen_.erase(it);
    return zelle;
}

void PrintLauf::setDokumentTitel(const std::string& titel)
{
    titel_ = titel;
}

BaseIntrusivePtr<BaseObject> PrintLauf::erzeuge(const std::string& klassenname) const
{
    // The plug-in may replace a class of the engine by offering the same name. The object is of no
    // particular kind yet: callers cast it and treat a wrong type like an unknown class.
    if (auftrag_.factory != nullptr) {
        BaseIntrusivePtr<BaseObject> objekt = auftrag_.factory->create(klassenname);
        if (objekt) {
            return objekt;
        }
    }
    return createEngineElement(klassenname);
}

// The three preconditions are tested before any work, each with its return code. A PrintException
// ends the run before schreibePdf has opened a file, so no partial PDF is left behind; other
// exceptions pass through to the caller.
int PrintLauf::ausfuehren()
{
    if (dokument_->wurzel() == nullptr) {
        engineLog(4, "Druckvorlage unbrauchbar: " + dokument_->fehler());
        return kDruckFehler;
    }
    if (auftrag_.daten == nullptr) {
        engineLog(4, "Keine Druckdaten uebergeben - Druck nicht moeglich");
        return kDruckFehler;
    }
    if (!pdf_.isOk()) {
        engineLog(4, "PDF-Dokument kann nicht angelegt werden: " + pdf_.fehler());
        return kPdfFehler;
    }
    try {
        return laufeAb();
    } catch (const PrintException& e) {
        engineLog(4, "Der Druck wurde abgebrochen: " + e.getMessage() + " (Quelle " + e.getSourceFile() +
                         ", Zeile " + std::to_string(e.getLine()) + ")");
        return kDruckFehler;
    }
}

int PrintLauf::laufeAb()
{
    const TemplateKnoten& wurzel = *dokument_->wurzel();
    // The order matters: registrations and templates are needed by every later step, and the
    // template's globals must stand before the fixations run, whose exports may overwrite them.
    // The index has to be complete before the walk asks which nodes have values.
    leseVorlage(wurzel);
    setzeGlobale(wurzel);
    service_ = new DataSetServiceTAVODataImpl(auftrag_.daten);
    state_.setService(DataSetServiceTAVODataImpl::getDataSetServiceName(), service_);
    baueIndex();
    erzeugeKomponenten(wurzel);
    bereiteFixierungenVor(wurzel);
    if (const TemplateKnoten* laufdaten = wurzel.kind("laufdaten")) {
        laufe(*laufdaten);
    }
    // Finished after the walk but before the page templates, so variables a fixation sets here can
    // still appear on the pages.
    for (const auto& fixierung : fixierungen_) {
        fixierung->finish(&state_);
    }
    // Headings whose field printed nothing still stand before what follows;
    // at the end they stand alone.
    for (const auto& v : std::exchange(vorspann_, {})) {
        fluss_.platziere(v, v->getAbstandDavor().mm(), false);
    }
    // Not before every band is placed: a further band could add a page and make the total wrong.
    druckeSeitenvorlagen();
    return schreibePdf();
}

void PrintLauf::leseVorlage(const TemplateKnoten& wurzel)
{
    for (const auto& kind : wurzel.kinder) {
        if (kind->name == "registrierklasse") {
            // A second registration of the same element name replaces the first.
            registrierungen_[kind->attribut("elementname")] = kind->attribut("klassenname");
        }
    }
    for (const TemplateKnoten* bereich : abschnitte(wurzel)) {
        for (const auto& kind : bereich->kinder) {
            if (kind->name != "ausgabe") {
                continue;
            }
            std::string druckbereich;
            variablenVon(*kind)->getStringVariable("druckbereich", druckbereich);
            // Without a "druckbereich" the text stays empty, which imDruckbereich takes as the
            // first page only.
            ausgaben_.emplace_back(kind->attribut("vorlageRef"), druckbereich);
        }
    }
    const TemplateKnoten* formatvorlagen = wurzel.kind("formatvorlagen");
    if (formatvorlagen == nullptr) {
        return;
    }
    bool bereichGefunden = false;
    for (const auto& v : formatvorlagen->kinder) {
        if (v->name == "vorlage" || v->name == "bedingtevorlage") {
            // The map points into the tree owned by dokument_; of two templates with the same id
            // the later one counts.
            vorlagen_[v->attribut("id")] = v.get();
        }
        // Look one level into plain templates for the flow area.
        for (const auto& e : v->kinder) {
            const auto reg = registrierungen_.find(e->name);
            // The area is recognised by its registered class and not by its element name, so the
            // registrations must have been read above. The first match wins.
            if (bereichGefunden || reg == registrierungen_.end() || reg->second != "XMLHaruLaufdatenbereich") {
                continue;
            }
            bereichGefunden = true;
            Seitenfluss::Bereich b;
            // Leaves the default of the Bereich in place when the attribute is absent or
            // unreadable.
            auto zahl = [&](const char* name, double& ziel) {
                const DruckPosition p = DruckPosition::parse(e->attribut(name));
                if (p.isGueltig()) {
                    ziel = p.mm();
                }
            };
            zahl("links", b.links);
            zahl("rechts", b.rechts);
            zahl("oben", b.oben);
            // The first page takes over the general value before its own attribute is read, and
            // the order of these lines gives that effect: "oben" of 20 without "obenErsteSeite"
            // means 20 on every page.
            b.obenErsteSeite = b.oben;
            zahl("obenErsteSeite", b.obenErsteSeite);
            zahl("unten", b.unten);
            b.untenErsteSeite = b.unten;
            zahl("untenErsteSeite", b.untenErsteSeite);
            fluss_.setBereich(b);
        }
    }
}

void PrintLauf::setzeGlobale(const TemplateKnoten& wurzel)
{
    FormatStateVariables& g = state_.global();
    // The run's own values are written first, so a template can override them with a global
    // variable of the same name.
    g.setStringVariable("tavo.betriebsmodus", auftrag_.optionen.server ? "1" : "2");
    g.setStringVariable("tavo.print.tavoPrintVersion", auftrag_.optionen.tavoPrintVersion);
    g.setIntVariable(getTAVOPRINT2_CONTEXT_PRINT_MODE(), auftrag_.vorschau ? PRINT_MODE_PREVIEW : PRINT_MODE_LIVE);
    for (const TemplateKnoten* bereich : abschnitte(wurzel)) {
        for (const auto& kind : bereich->kinder) {
            if (kind->name != "globalevariablen") {
                continue;
            }
            for (const auto& v : kind->kinder) {
                if (v->name == "variable") {
                    g.setStringVariable(v->attribut("varname"), v->attribut("varstringwert"));
                }
            }
        }
    }
}

void PrintLauf::erzeugeKomponenten(const TemplateKnoten& wurzel)
{
    const TemplateKnoten* konfigurationen = wurzel.kind("konfigurationen");
    const TemplateKnoten* gewaehlt = nullptr;
    const std::string gesucht = auftrag_.optionen.server ? "server" : "swhersteller";
    if (konfigurationen != nullptr) {
        for (const auto& k : konfigurationen->kinder) {
            // The first configuration serves as fallback and is replaced once the one with the
            // wanted name turns up. With "a", "b" and "server" on a server, "a" is taken first,
            // "b" passed over and "server" ends the search.
            if (k->name == "konfiguration" && (gewaehlt == nullptr || k->attribut("name") == gesucht)) {
                gewaehlt = k.get();
                if (k->attribut("name") == gesucht) {
                    break;
                }
            }
        }
    }
    if (gewaehlt == nullptr) {
        engineLog(3, "Die Druckvorlage enthaelt keine Konfiguration - es werden keine Komponenten benutzt");
        return;
    }
    std::map<std::string, const TemplateKnoten*> komponenten;
    std::string benutzt;
    for (const auto& k : gewaehlt->kinder) {
        if (k->name != "komponente") {
            continue;
        }
        komponenten[k->attribut("name")] = k.get();
        // This component is read for the list of the others; the list decides which of them are
        // created and in which order they are called.
        if (k->attribut("name") == "FormatTemplateRenderer") {
            variablenVon(*k)->getStringVariable("benutzeKomponenten", benutzt);
        }
    }
    for (const std::string& name : teileListe(benutzt)) {
        const auto it = komponenten.find(name);
        if (it == komponenten.end()) {
            engineLog(3, "Komponente " + name + " ist in der Konfiguration nicht beschrieben - wird ignoriert");
            continue;
        }
        const std::string& klasse = it->second->attribut("klassenname");
        // A class of another kind gives null in the cast and is skipped like an unregistered one;
        // the run goes on without it.
        BaseIntrusivePtr<IteratorAttendant> attendant =
            dynamicPointerCast<IteratorAttendant>(erzeuge(klasse));
        if (!attendant) {
            engineLog(3, "Klasse " + klasse + " der Komponente " + name + " ist nicht registriert - wird ignoriert");
            continue;
        }
        attendant->setName(name);
        attendant->setVariables(variablenVon(*it->second));
        attendants_.push_back(attendant);
    }
}

void PrintLauf::bereiteFixierungenVor(const TemplateKnoten& wurzel)
{
    const TemplateKnoten* fixierungen = wurzel.kind("fixierungen");
    if (fixierungen == nullptr) {
        return;
    }
    for (const auto& f : fixierungen->kinder) {
        if (f->name != "fixierungsklasse") {
            continue;
        }
        const std::string& klasse = f->attribut("klassenname");
        BaseIntrusivePtr<FormatFixationExternalClass> fixierung =
            dynamicPointerCast<FormatFixationExternalClass>(erzeuge(klasse));
        if (!fixierung) {
            engineLog(3, "Fixierungsklasse " + klasse + " ist nicht registriert - wird ignoriert");
            continue;
        }
        BaseIntrusivePtr<SimplyTypedMap> klassenVariablen = variablenVon(*f);
        SimplyTypedMap exportVariablen;
        // The fixations run in template order, and since the exports are copied at once, each one
        // finds those of its predecessors among the globals.
        fixierung->prepare(&state_, teileListe(f->attribut("exportvariablen")), *klassenVariablen, exportVariablen);
        // The template and the conditions read more than the listed names:
        // every export variable becomes a global one.
        for (const auto& [name, wert] : exportVariablen.entries()) {
            if (const auto* text = std::get_if<std::string>(&wert)) {
                state_.global().setStringVariable(name, *text);
            } else if (const auto* zahl = std::get_if<int>(&wert)) {
                state_.global().setIntVariable(name, *zahl);
            } else {
                // The type of the variable is kept. After text and int just unsigned is expected
                // here; std::get throws on anything else.
                state_.global().setUnsignedVariable(name, std::get<unsigned>(wert));
            }
        }
        // Kept for finish at the end of the run, in the same order.
        fixierungen_.push_back(fixierung);
    }
}

// Collects the data once by identifier, in the order of the view, so the walk does not search the
// whole data for each field. Empty values are left out; "has values" therefore means non-empty
// everywhere below.
void PrintLauf::baueIndex()
{
    std::unique_ptr<plugin2::iface::IPrintDatenIterator> it(auftrag_.daten->createIterator());
    for (; it && it->isValid(); it->next()) {
        const plugin2::iface::IPrintIdentifier* id = it->getIdentifier();
        if (id == nullptr) {
            continue;
        }
        std::string wert = it->getWert();
        if (wert.empty()) {
            continue;
        }
        // Name, indices and value are copied because the identifier belongs to the iterator, which
        // moves on.
        index_[id->getName()].push_back(Vorkommen{id->getIndices(), id->getUsb(), std::move(wert)});
    }
}

// Every filter entry is a pair of index level and number, and all must match. With (0, 2) the
// indices 2,1 pass and 1,1 do not; an occurrence with too few levels fails, and an empty filter
// lets everything through. The pointers stay valid because index_ is not changed after baueIndex.
std::vector<const PrintLauf::Vorkommen*> PrintLauf::vorkommen(const std::string& kennung, const Filter& filter) const
{
    std::vector<const Vorkommen*> treffer;
    const auto it = index_.find(kennung);
    if (it == index_.end()) {
        return treffer;
    }
    for (const Vorkommen& v : it->second) {
        const bool passt = std::all_of(filter.begin(), filter.end(), [&](const auto& f) {
            return f.first < v.indices.size() && v.indices[f.first] == f.second;
        });
        if (passt) {
            treffer.push_back(&v);
        }
    }
    return treffer;
}

// Searches the whole subtree, yet only "feld" and "angabe" can count. Static text alone never
// makes a block print, which keeps headings without data off the page.
bool PrintLauf::hatWerte(const TemplateKnoten& knoten, const Filter& filter) const
{
    if ((knoten.name == "feld" || knoten.name == "angabe") && !vorkommen(knoten.attribut("id"), filter).empty()) {
        return true;
    }
    return std::any_of(knoten.kinder.begin(), knoten.kinder.end(),
                       [&](const auto& kind) { return hatWerte(*kind, filter); });
}

void PrintLauf::laufe(const TemplateKnoten& laufdaten)
{
    EbeneOffen ebene(state_, Ebene::Lauf);
    Instanz instanz("laufdaten", laufdaten, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginLauf(&state_, instanz.get()); });
    int nummer = 0;
    for (const auto& kind : laufdaten.kinder) {
        if (kind->name == "vordruck" && hatWerte(*kind, Filter())) {
            // The number is raised only for forms that have values, so the printed forms are
            // numbered without gaps. Triggers and notes print regardless of the data.
            laufeVordruck(*kind, ++nummer);
        } else if (kind->name == "vorlagentrigger") {
            laufeTrigger(*kind);
        } else if (kind->name == "hinweistext") {
            laufeHinweistext(*kind);
        }
    }
    anAlle([&](IteratorAttendant& a) { a.endLauf(&state_, instanz.get()); });
}

void PrintLauf::laufeVordruck(const TemplateKnoten& vordruck, int nummer)
{
    EbeneOffen ebene(state_, Ebene::Vordruck);
    ebene->setStringVariable("vordruck.name", vordruck.attribut("name"));
    Instanz instanz(vordruck.attribut("name"), vordruck, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginVordruck(&state_, instanz.get(), nummer); });
    // The form's heading joins the same queue as the others, without variables of its own, and
    // appears once the first field prints.
    ueberschriften_.push_back({vordruck.attribut("vorlageRef"), BaseIntrusivePtr<FormatContext>(), state_.depth()});
    // The walk starts unrestricted; -1 stands for being outside any repetition.
    laufeKinder(vordruck, Filter(), std::string(), -1);
    anAlle([&](IteratorAttendant& a) { a.endVordruck(&state_, instanz.get(), nummer); });
    // Has to run while the form's level is still open, since it compares with the current depth.
    verwirfUeberschriften();
}

// Prints in the order of the template, not of the data. Static content is merely queued here, so
// it heads what follows it; nodes with other names, such as variables, are skipped.
void PrintLauf::laufeKinder(const TemplateKnoten& knoten, const Filter& filter, const std::string& kontext, int mzi)
{
    for (const auto& kind : knoten.kinder) {
        const std::string& name = kind->name;
        if (name == "block") {
            laufeBlock(*kind, filter, kontext, mzi);
        } else if (name == "feld") {
            laufeFeld(*kind, filter, mzi);
        } else if (name == "wiederholungsblock") {
            laufeWiederholung(*kind, filter, mzi);
        } else if (name == "mehrspaltenbereich") {
            laufeMehrspaltenbereich(*kind, filter, mzi);
        } else if (name == "statischerinhalt") {
            merkeUeberschrift(*kind, kontext);
        }
    }
}

// Copies the heading's variables now, because it is rendered later and perhaps from a deeper
// level. The attendants receive the same object that goes into the queue, so what they add to it
// reaches the heading.
void PrintLauf::merkeUeberschrift(const TemplateKnoten& inhalt, const std::string& kontext)
{
    BaseIntrusivePtr<FormatContext> kontextVariablen(new FormatContext(static_cast<int>(state_.depth())));
    kontextVariablen->setStringVariable("kontext", kontext);
    for (const auto& kind : inhalt.kinder) {
        if (kind->name == "textvariable" || kind->name == "variable") {
            kontextVariablen->setStringVariable(kind->attribut("varname"), kind->attribut("varstringwert"));
        }
    }
    anAlle([&](IteratorAttendant& a) { a.addFormatContext(&state_, kontextVariablen); });
    ueberschriften_.push_back({inhalt.attribut("vorlageRef"), kontextVariablen, state_.depth()});
}

void PrintLauf::gibUeberschriftenAus()
{
    std::vector<Ueberschrift> offen;
    // The queue is emptied first, so a heading is printed once, above the first value, and not
    // again for the next one. Outer headings were queued earlier and come first.
    offen.swap(ueberschriften_);
    for (const Ueberschrift& u : offen) {
        // Each heading gets a level of its own, so its variables do not leak into the next
        // heading.
        EbeneOffen ebene(state_, Ebene::Vorlage);
        if (u.kontext) {
            for (const auto& [name, wert] : u.kontext->entries()) {
                ebene->setStringVariable(name, toText(wert));
            }
        }
        BaseIntrusivePtr<DruckZeile> band = rendereVorlage(u.vorlageRef);
        if (band) {
            // Headings go onto the page of the row that follows them.
            band->umbreche(pdf_);
            // Not placed yet: platziere hands the waiting headings to fluss_ together with the
            // next band, so that they are not left alone at the foot of a page.
            vorspann_.push_back(band);
        }
    }
}

void PrintLauf::verwirfUeberschriften()
{
    const std::size_t tiefe = state_.depth();
    // Removes headings queued at this depth or deeper that no value has called for. At depth 3
    // those of depth 3 and 4 go, while one of depth 2 still waits for a later value.
    ueberschriften_.erase(std::remove_if(ueberschriften_.begin(), ueberschriften_.end(),
                                         [&](const Ueberschrift& u) { return u.tiefe >= tiefe; }),
                          ueberschriften_.end());
}

void PrintLauf::laufeBlock(const TemplateKnoten& block, const Filter& filter, const std::string& kontext, int mzi)
{
    // Tested before the level is opened, so neither attendants nor the heading queue notice an
    // empty block.
    if (!hatWerte(block, filter)) {
        return;
    }
    EbeneOffen ebene(state_, Ebene::Block);
    ebene->setStringVariable("block.name", block.attribut("name"));
    // A block without the attribute inherits the context of its surroundings; an empty attribute
    // counts as given.
    const std::string blockKontext = block.hatAttribut("kontext") ? block.attribut("kontext") : kontext;
    Instanz instanz(block.attribut("name"), block, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginBlock(&state_, instanz.get()); });
    laufeKinder(block, filter, blockKontext, mzi);
    anAlle([&](IteratorAttendant& a) { a.endBlock(&state_, instanz.get()); });
    verwirfUeberschriften();
}

void PrintLauf::laufeWiederholung(const TemplateKnoten& wiederholung, const Filter& filter, int)
{
    const std::string& kontext = wiederholung.attribut("kontext");
    // With the context "/a/b" this is 2, so an occurrence of "/a/b/c" with indices 1,3 belongs to
    // repetition 3.
    const std::size_t ebenen = anzahlEbenen(kontext);
    if (kontext.empty() || ebenen == 0) {
        engineLog(3, "Wiederholungsblock ohne Kontext - wird ignoriert");
        return;
    }
    int maximum = kStandardWiederholungen;
    parseInt(wiederholung.attribut("max"), maximum);
    // The repetition number is the index of the context path's last level.
    std::set<long> nummern;
    // The closing slash keeps "/a/bc/d" from being taken for a child of "/a/b".
    const std::string praefix = kontext + "/";
    for (const auto& [kennung, liste] : index_) {
        if (kennung.compare(0, praefix.size(), praefix) != 0) {
            continue;
        }
        for (const Vorkommen* v : vorkommen(kennung, filter)) {
            if (v->indices.size() >= ebenen) {
                // The set sorts the numbers and drops duplicates: repetitions print in ascending
                // order, and gaps such as 1, 2, 5 do no harm.
                nummern.insert(v->indices[ebenen - 1]);
            }
        }
    }
    if (nummern.empty() || !hatWerte(wiederholung, filter)) {
        return;
    }
    Instanz instanz(kontext, wiederholung, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginWiederholungsblock(&state_, instanz.get()); });
    int gedruckt = 0;
    for (const long nummer : nummern) {
        // Numbers skipped below for lack of printable values count towards the maximum as well.
        // With 99 the hundredth number ends the loop with one message.
        if (++gedruckt > maximum) {
            engineLog(3, "Mehr als " + std::to_string(maximum) + " Wiederholungen von " + kontext +
                             " - die weiteren werden nicht gedruckt");
            break;
        }
        // A fresh copy for each number, so the restriction of one repetition does not remain for
        // the next while that of the outer ones does.
        Filter eingeschraenkt = filter;
        eingeschraenkt.emplace_back(ebenen - 1, nummer);
        if (!hatWerte(wiederholung, eingeschraenkt)) {
            continue;
        }
        // Attendants get the index from the data and not the running count: for 1, 2, 5 the third
        // call carries 5.
        const int mzi = static_cast<int>(nummer);
        // A level for each repetition, so variables and one-time marks set in it end with it.
        EbeneOffen ebene(state_, Ebene::MZIBereich);
        anAlle([&](IteratorAttendant& a) { a.beginMZIBereich(&state_, instanz.get(), mzi); });
        laufeKinder(wiederholung, eingeschraenkt, kontext, mzi);
        anAlle([&](IteratorAttendant& a) { a.endMZIBereich(&state_, instanz.get(), mzi); });
        // A heading queued in this repetition must not appear above the next one.
        verwirfUeberschriften();
    }
    anAlle([&](IteratorAttendant& a) { a.endWiederholungsblock(&state_, instanz.get()); });
}

void PrintLauf::laufeFeld(const TemplateKnoten& feld, const Filter& filter, int mzi)
{
    // Prints one band for each matching occurrence, in the order of the data.
    for (const Vorkommen* v : vorkommen(feld.attribut("id"), filter)) {
        druckeFeld(feld, *v, mzi, false);
    }
}

// Finds the view's own identifier for an occurrence of the index and builds the data field from
// it. Should no iterator lead there, the field is built from the indexed values alone, so the
// value still prints.
BaseIntrusivePtr<DataField> PrintLauf::baueDataField(const std::string& kennung, const Vorkommen& vorkommen, int mzi)
{
    // Identifiers come only from the view's iterators: walk on from where the
    // field's previous occurrence stood, else from its first occurrence, else
    // search the whole block.
    auto passt = [&](const plugin2::iface::IPrintIdentifier* id) {
        return id != nullptr && id->getName() == kennung && id->getIndices() == vorkommen.indices &&
               id->getUsb() == vorkommen.usb;
    };
    // Moves forward only while the identifier's name stays the same, so a miss costs no more than
    // the rest of that group. It tells whether the iterator now stands on the wanted occurrence.
    auto gehe = [&](plugin2::iface::IPrintDatenIterator& i) {
        while (i.isValid() && i.getIdentifier() != nullptr && i.getIdentifier()->getName() == kennung &&
               !passt(i.getIdentifier())) {
            i.next();
        }
        return i.isValid() && passt(i.getIdentifier());
    };
    // A reference into the map, so assigning to it updates the place remembered for this
    // identifier. Occurrences mostly come in data order, and the search then goes on from the last
    // hit instead of the start.
    std::shared_ptr<plugin2::iface::IPrintDatenIterator>& fundstelle = letzteFundstelle_[kennung];
    std::shared_ptr<plugin2::iface::IPrintDatenIterator> it = fundstelle;
    // A miss may mean that the wanted occurrence lies before the remembered one, as when a later
    // template node prints the same field again; hence the new start at the first occurrence.
    if (!it || !gehe(*it)) {
        it.reset();
        if (auftrag_.daten->findFeld(kennung, it) && it) {
            gehe(*it);
        }
    }
    if (!it || !it->isValid() || !passt(it->getIdentifier())) {
        // Last resort for data in which the occurrences of a field do not stand together: a walk
        // over everything.
        it.reset(auftrag_.daten->createIterator());
        while (it && it->isValid() && !passt(it->getIdentifier())) {
            it->next();
        }
    }
    if (it && it->isValid() && passt(it->getIdentifier())) {
        fundstelle = it;
        return makeDataItemDataField(*auftrag_.daten, *it->getIdentifier(), vorkommen.wert, mzi);
    }
    fundstelle.reset();
    DataFieldWerte werte;
    werte.kennung = kennung;
    werte.indices = vorkommen.indices;
    werte.wert = vorkommen.wert;
    werte.mzi = mzi;
    werte.usb = vorkommen.usb;
    return BaseIntrusivePtr<DataField>(new DataField(std::move(werte)));
}

void PrintLauf::setzeFeldvariablen(FormatStateVariables& ebene, const DataField& feld)
{
    // The raw values, so that a template prints even without attendants;
    // the attendants overwrite them with the formatted ones.
    ebene.setStringVariable(getPrintOutput_VAR_FIELD_VALUE(), feld.getWert());
    // In characters, not bytes: "Müller" gives 6 although it takes 7 bytes.
    ebene.setUnsignedVariable("feld.wert.laenge", static_cast<unsigned>(anzahlZeichen(feld.getWert())));
    ebene.setStringVariable("feld.kennung", feld.getKennung());
    for (std::size_t level = 0; level < feld.werte().indices.size(); ++level) {
        // One variable for each level, counted from 0: indices 1,3 give "feld.index.0" = 1 and
        // "feld.index.1" = 3.
        ebene.setIntVariable("feld.index." + std::to_string(level), static_cast<int>(feld.werte().indices[level]));
    }
    if (feld.hasSachbereich()) {
        ebene.setStringVariable(getPrintOutput_VAR_FIELD_SB(), feld.getSachbereich());
    }
    if (feld.hasKennzahl()) {
        ebene.setStringVariable(getPrintOutput_VAR_FIELD_KZ(), feld.getKennzahl());
        ebene.setStringVariable(getPrintOutput_VAR_FIELD_KZVALUE(), feld.getWert());
    }
}

// Prints one value: variables first, then the attendants, then waiting headings, then the field's
// template. With alsZelle the band is returned for the row to place; otherwise it is placed here
// and the result is empty, as it also is when the template yields nothing.
BaseIntrusivePtr<DruckZeile> PrintLauf::druckeFeld(const TemplateKnoten& feld, const Vorkommen& vorkommen, int mzi,
                                                   bool alsZelle)
{
    EbeneOffen ebene(state_, Ebene::Feld);
    for (const char* attribut : {"zeilennummer", "jaWert", "position"}) {
        // An absent attribute sets no variable, so "Bedingung_istGesetzt" can tell the cases
        // apart.
        if (feld.hatAttribut(attribut)) {
            ebene->setStringVariable(attribut, feld.attribut(attribut));
        }
    }
    for (const auto& kind : feld.kinder) {
        if (kind->name == "textvariable" || kind->name == "variable") {
            ebene->setStringVariable(kind->attribut("varname"), kind->attribut("varstringwert"));
        }
    }
    BaseIntrusivePtr<DataField> datenfeld = baueDataField(feld.attribut("id"), vorkommen, mzi);
    setzeFeldvariablen(*ebene, *datenfeld);
    // Must precede the begin calls, in which attendants may ask the service for the current field.
    // It is cleared after the last end call, so no one sees this field outside its walk.
    service_->setCurrentDataField(datenfeld);
    Instanz instanz(feld.attribut("id"), feld, instanz_);
    const int usb = datenfeld->getUSB();
    if (datenfeld->hasUSB()) {
        anAlle([&](IteratorAttendant& a) { a.beginUntersachbereich(&state_, instanz.get(), usb); });
    }
    anAlle([&](IteratorAttendant& a) { a.beginFeld(&state_, instanz.get(), datenfeld.get()); });
    std::string sb;
    std::string kz;
    // Built after beginFeld so that it uses the values the attendants have formatted, and left
    // alone if one of them has set it. "12" and "345" give "12.345"; without the first part "345"
    // stands alone.
    if (!ebene->hasVariable("feld.sb.punkt.kz") && ebene->getStringVariable(getPrintOutput_VAR_FIELD_KZ(), kz)) {
        ebene->getStringVariable(getPrintOutput_VAR_FIELD_SB(), sb);
        ebene->setStringVariable("feld.sb.punkt.kz", sb.empty() ? kz : sb + "." + kz);
    }
    // Has to come before platziere, which takes the headings along. For a cell they stay in
    // vorspann_ until the row is placed.
    gibUeberschriftenAus();
    BaseIntrusivePtr<DruckZeile> band = rendereVorlage(feld.attribut("vorlageRef"));
    if (band && !alsZelle) {
        platziere(band);
    }
    // The end calls come after placing, mirroring the begin calls: the field closes before the
    // surrounding section.
    anAlle([&](IteratorAttendant& a) { a.endFeld(&state_, instanz.get(), datenfeld.get()); });
    if (datenfeld->hasUSB()) {
        anAlle([&](IteratorAttendant& a) { a.endUntersachbereich(&state_, instanz.get(), usb); });
    }
    service_->setCurrentDataField(BaseIntrusivePtr<DataField>());
    return alsZelle ? band : BaseIntrusivePtr<DruckZeile>();
}

void PrintLauf::laufeMehrspaltenbereich(const TemplateKnoten& bereich, const Filter& filter, int mzi)
{
    if (!hatWerte(bereich, filter)) {
        return;
    }
    EbeneOffen ebene(state_, Ebene::Mehrspaltenbereich);
    int nummer = 0;
    if (const TemplateKnoten* folge = bereich.kind("ueberschriftenfolge")) {
        for (const auto& u : folge->kinder) {
            if (u->name == "ueberschrift") {
                // Counted from 1 and stored at the table's level, which stays open for all its
                // rows. The "text" attribute takes precedence over the element's content.
                ebene->setStringVariable("ueberschrift." + std::to_string(++nummer),
                                         u->hatAttribut("text") ? u->attribut("text") : u->text);
            }
        }
    }
    Instanz instanz(bereich.attribut("id"), bereich, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginMehrspaltenbereich(&state_, instanz.get()); });
    if (bereich.hatAttribut("vorlageRef")) {
        // Queued after the level is opened, so it carries the table's depth and is discarded below
        // if no row has called for it.
        ueberschriften_.push_back({bereich.attribut("vorlageRef"), BaseIntrusivePtr<FormatContext>(), state_.depth()});
    }
    for (const auto& kind : bereich.kinder) {
        if (kind->name == "mehrfachangabe") {
            laufeMehrfachangabe(*kind, filter, mzi);
        }
    }
    anAlle([&](IteratorAttendant& a) { a.endMehrspaltenbereich(&state_, instanz.get()); });
    verwirfUeberschriften();
}

// Prints one table row in two passes: each "angabe" becomes a band of its own, then the row
// template fetches these bands by column through nimmZelle.
void PrintLauf::laufeMehrfachangabe(const TemplateKnoten& zeile, const Filter& filter, int mzi)
{
    if (!hatWerte(zeile, filter)) {
        return;
    }
    EbeneOffen ebene(state_, Ebene::Zeile);
    if (zeile.hatAttribut("zeilennummer")) {
        ebene->setStringVariable("zeilennummer", zeile.attribut("zeilennummer"));
    }
    BaseIntrusivePtr<XMLConfigObject> konfiguration(new XMLConfigObject());
    konfiguration->configure(zeile.name, zeile.attribute);
    BaseIntrusivePtr<FormatTemplateGroup> gruppe(new FormatTemplateGroup("mehrfachangabe", konfiguration));
    for (const auto& kind : zeile.kinder) {
        if (kind->name == "angabe") {
            BaseIntrusivePtr<XMLConfigObject> k(new XMLConfigObject());
            k->configure(kind->name, kind->attribute);
            // Every column becomes a member, even one without a value, so attendants see the full
            // structure of the row.
            gruppe->addMember(BaseIntrusivePtr<FormatTemplate>(new FormatTemplate(kind->attribut("id"), k)));
        } else if (kind->name == "statischerinhalt" && kind->attribut("position") == "angabe_beschreibung") {
            std::string beschreibung;
            // The description is taken from "angabe.beschreibung", else from "text", and if that
            // leaves it empty, from the content of the element.
            if (!variablenVon(*kind)->getStringVariable("angabe.beschreibung", beschreibung)) {
                variablenVon(*kind)->getStringVariable("text", beschreibung);
            }
            ebene->setStringVariable("angabe.beschreibung", beschreibung.empty() ? kind->text : beschreibung);
        }
    }
    Instanz instanz(gruppe, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginMehrfachangabe(&state_, instanz.get()); });
    // The cells are printed first (each as a field), then the row template
    // puts them at its column definitions.
    std::map<std::string, BaseIntrusivePtr<DruckZeile>> zellen;
    for (const auto& kind : zeile.kinder) {
        if (kind->name != "angabe") {
            continue;
        }
        // A cell holds one value: of several matching occurrences the first is printed, and a
        // column without any stays empty.
        const auto treffer = vorkommen(kind->attribut("id"), filter);
        if (treffer.empty()) {
            continue;
        }
        BaseIntrusivePtr<DruckZeile> zelle = druckeFeld(*kind, *treffer.front(), mzi, true);
        if (zelle) {
            zellen[kind->attribut("position")] = zelle;
        }
    }
    gibUeberschriftenAus();
    // Handed over only now, because printing a cell also runs a template, and that one could
    // otherwise take cells out of the row.
    zellen_ = std::move(zellen);
    BaseIntrusivePtr<DruckZeile> band = rendereVorlage(zeile.attribut("vorlageRef"));
    // Cells for which the row template has no column definition are dropped here and do not turn
    // up in the next row.
    zellen_.clear();
    if (band) {
        platziere(band);
    }
    anAlle([&](IteratorAttendant& a) { a.endMehrfachangabe(&state_, instanz.get()); });
}

// Prints a template at this point of the run whether or not there is data; the name is available
// to it as "trigger.name".
void PrintLauf::laufeTrigger(const TemplateKnoten& trigger)
{
    EbeneOffen ebene(state_, Ebene::Vorlage);
    ebene->setStringVariable("trigger.name", trigger.attribut("name"));
    Instanz instanz(trigger.attribut("name"), trigger, instanz_);
    anAlle([&](IteratorAttendant& a) { a.beginVorlagentrigger(&state_, instanz.get()); });
    BaseIntrusivePtr<DruckZeile> band = rendereVorlage(trigger.attribut("vorlageRef"));
    if (band) {
        platziere(band);
    }
    anAlle([&](IteratorAttendant& a) { a.endVorlagentrigger(&state_, instanz.get()); });
}

void PrintLauf::laufeHinweistext(const TemplateKnoten& hinweis)
{
    // No Instanz is created for a note, so conditions in its template see that of the whole run.
    EbeneOffen ebene(state_, Ebene::Vorlage);
    const std::string name = hinweis.attribut("name");
    const std::string ueberschrift = hinweis.attribut("ueberschrift");
    const TemplateKnoten* text = hinweis.kind("text");
    ebene->setStringVariable("ueberschrift", ueberschrift);
    // The child element "text" is preferred; without it the content of the note itself is used.
    ebene->setStringVariable("text", text != nullptr ? text->text : hinweis.text);
    anAlle([&](IteratorAttendant& a) { a.beginHinweistext(&state_, name, ueberschrift); });
    BaseIntrusivePtr<DruckZeile> band = rendereVorlage(hinweis.attribut("vorlageRef"));
    if (band) {
        platziere(band);
    }
    anAlle([&](IteratorAttendant& a) { a.endHinweistext(&state_, name, ueberschrift); });
}

const TemplateKnoten* PrintLauf::findeVorlage(const std::string& vorlageRef)
{
    const auto it = vorlagen_.find(vorlageRef);
    if (it != vorlagen_.end()) {
        return it->second;
    }
    // insert tells whether the name is new, so a template used on every row is reported once. The
    // prefixes keep the kinds of messages apart in the one set.
    if (gemeldet_.insert("vorlage:" + vorlageRef).second) {
        engineLog(3, "Formatvorlage '" + vorlageRef + "' ist nicht definiert - wird nicht gedruckt");
    }
    return nullptr;
}

// Creates the predicate at the first use of a condition node and keeps it under the node's
// address, which is stable because the tree lives as long as the run.
bool PrintLauf::pruefe(const TemplateKnoten& bedingung)
{
    auto it = bedingungen_.find(&bedingung);
    if (it == bedingungen_.end()) {
        const std::string& klasse = bedingung.attribut("auswerten");
        BaseIntrusivePtr<FormatConditionalAssignmentPredicate> praedikat;
        if (auftrag_.factory != nullptr) {
            praedikat = dynamicPointerCast<FormatConditionalAssignmentPredicate>(auftrag_.factory->create(klasse));
        }
        if (!praedikat) {
            praedikat = createEngineCondition(klasse);
        }
        if (praedikat) {
            praedikat->setParameters(
                FormatConditionalAssignmentPredicate::Parameters(bedingung.attribute.begin(), bedingung.attribute.end()));
        } else if (gemeldet_.insert("bedingung:" + klasse).second) {
            engineLog(3, "Bedingungsklasse " + klasse + " ist nicht registriert - die Bedingung gilt als nicht erfuellt");
        }
        // An unknown class is stored as null, so it is not looked up again. The condition is then
        // false even with "negiert", since evaluate is never reached.
        it = bedingungen_.emplace(&bedingung, praedikat).first;
    }
    return it->second && it->second->evaluate(&state_, instanz_);
}

// Renders a template into a new band, in a level of its own. An empty pointer stands for an
// unknown template as well as for one that produced nothing; callers then place nothing and leave
// no gap.
BaseIntrusivePtr<DruckZeile> PrintLauf::rendereVorlage(const std::string& vorlageRef)
{
    const TemplateKnoten* vorlage = findeVorlage(vorlageRef);
    if (vorlage == nullptr) {
        return {};
    }
    EbeneOffen ebene(state_, Ebene::Vorlage);
    BaseIntrusivePtr<DruckZeile> band(new DruckZeile());
    // Reset here and not in rendereInhalt, so that all nested references draw on the same budget.
    elementeBudget_ = kMaxElementeJeVorlage;
    rendereInhalt(*vorlage, *band, 0);
    if (band->isLeer()) {
        return {};
    }
    double davor = 0;
    const DruckPosition eigen = DruckPosition::parse(vorlage->attribut("abstandDavor"));
    if (eigen.isGueltig()) {
        davor = eigen.mm();
    }
    std::string platz;
    if (ebene->getStringVariable("haru.platzDavor", platz)) {
        const DruckPosition p = DruckPosition::parse(platz);
        // Both distances add up: 2 mm from the attribute and 3 mm from "haru.platzDavor" give 5.
        // The variable is read while the template's level is still open, so a value set during
        // rendering counts.
        davor += p.isGueltig() ? p.mm() : 0;
    }
    band->setAbstandDavor(DruckPositionRel(std::to_string(davor)));
    return band;
}

// Adds the content of a template to ziel, following conditions and references until it meets real
// elements.
void PrintLauf::rendereInhalt(const TemplateKnoten& vorlage, DruckContainer& ziel, int tiefe)
{
    if (tiefe > kMaxVerweistiefe) {
        if (gemeldet_.insert("tiefe:" + vorlage.attribut("id")).second) {
            engineLog(3, "Formatvorlage '" + vorlage.attribut("id") + "' verweist zu tief - Verweis wird ignoriert");
        }
        return;
    }
    const TemplateKnoten* inhalt = &vorlage;
    if (vorlage.name == "bedingtevorlage") {
        inhalt = nullptr;
        const TemplateKnoten* alternativen = vorlage.kind("alternativen");
        // The list may stand in "alternativen" or directly in the template.
        for (const auto& alternative : alternativen == nullptr ? vorlage.kinder : alternativen->kinder) {
            const TemplateKnoten* bedingung = alternative->kind("bedingung");
            // The first alternative that holds wins and the rest are not evaluated. This matters
            // for "Bedingung_einmaligWahr", which uses up its answer when asked; the cheaper tests
            // therefore come first.
            if (alternative->name == "alternative" && bedingung != nullptr && pruefe(*bedingung)) {
                // A chosen alternative without a "vorlage" prints nothing; the search does not go
                // on to the next.
                inhalt = alternative->kind("vorlage");
                break;
            }
        }
        if (inhalt == nullptr) {
            return;
        }
    }
    // With a "vorlageRef" the node is a pure reference: its own children are not rendered, even if
    // the target is unknown.
    if (inhalt->name == "vorlage" && inhalt->hatAttribut("vorlageRef")) {
        if (const TemplateKnoten* ziel2 = findeVorlage(inhalt->attribut("vorlageRef"))) {
            rendereInhalt(*ziel2, ziel, tiefe + 1);
        }
        return;
    }
    for (const auto& element : inhalt->kinder) {
        rendereElement(*element, ziel, tiefe);
    }
}

void PrintLauf::rendereElement(const TemplateKnoten& element, DruckContainer& ziel, int tiefe)
{
    // The depth limit alone would not do: with two references in each template, 16 levels already
    // make 65536 elements. The counter goes on below zero, so the message at -1 appears once for
    // each template rendered.
    if (--elementeBudget_ < 0) {
        if (elementeBudget_ == -1) {
            engineLog(3, "Eine Formatvorlage erzeugt mehr als " + std::to_string(kMaxElementeJeVorlage) +
                             " Elemente - der Rest wird nicht gedruckt");
        }
        return;
    }
    if (element.name == "verweis") {
        if (const TemplateKnoten* v = findeVorlage(element.attribut("vorlageRef"))) {
            // The referenced elements go into the same container, as if they stood here.
            rendereInhalt(*v, ziel, tiefe + 1);
        }
        return;
    }
    const auto reg = registrierungen_.find(element.name);
    if (reg == registrierungen_.end()) {
        if (gemeldet_.insert("element:" + element.name).second) {
            engineLog(3, "Element '" + element.name + "' ist keiner Klasse zugeordnet - wird ignoriert");
        }
        return;
    }
    // Element name to class name to object: the template decides through its registrations which
    // class draws an element. A new object is made for each use, so elements carry nothing over.
    BaseIntrusivePtr<XMLHaruBasePlaceable> objekt = dynamicPointerCast<XMLHaruBasePlaceable>(erzeuge(reg->second));
    if (!objekt) {
        if (gemeldet_.insert("klasse:" + reg->second).second) {
            engineLog(3, "Klasse " + reg->second + " des Elements '" + element.name +
                             "' ist nicht verfuegbar - wird ignoriert");
        }
        return;
    }
    objekt->configure(element.name, element.attribute);
    // Placement is given ready-made to classes that want it; the engine's own elements read their
    // position from the attributes in render. Both have to be done before render.
    if (auto* platzierbar = dynamic_cast<XDBasePlaceable*>(objekt.get())) {
        auto zahl = [&](const char* name) {
            return DruckPosition::parse(element.attribut(name)).mm();
        };
        platzierbar->setPlacement(DruckPosInfo(zahl("xpos"), zahl("ypos"), zahl("breite"), zahl("hoehe")),
                                  DruckAbstaende{zahl("abstandDavor"), zahl("abstandDanach")});
    }
    objekt->render(*this, ziel);
    auto* container = dynamic_cast<ContainerElement*>(objekt.get());
    // Asked after render, which is what opens the container. Children of an element that is no
    // container are not rendered.
    if (container != nullptr && container->kinderContainer() != nullptr) {
        for (const auto& kind : element.kinder) {
            rendereElement(*kind, *container->kinderContainer(), tiefe + 1);
        }
    }
}

void PrintLauf::platziere(const BaseIntrusivePtr<DruckZeile>& band)
{
    // Wrapped with the text widths of pdf_ before fluss_ chooses the page, since wrapping can
    // change the height of the band.
    band->umbreche(pdf_);
    std::vector<BaseIntrusivePtr<DruckZeile>> vorspann;
    // Swapped out, so the waiting headings go with this band and not with the next one as well.
    vorspann.swap(vorspann_);
    if (!fluss_.platziere(band, band->getAbstandDavor().mm(), enthaeltUmbruch(*band), vorspann)) {
        engineLog(3, "Eine Druckzeile ist hoeher als eine Seite und wird am Seitenende abgeschnitten");
    }
}

void PrintLauf::druckeSeitenvorlagen()
{
    auto& seiten = fluss_.seiten();
    // Fixed before the loop: page templates are attached to their page and do not pass through the
    // flow, so they cannot add pages.
    const int gesamt = static_cast<int>(seiten.size());
    for (int nummer = 1; nummer <= gesamt; ++nummer) {
        auto& seite = seiten[static_cast<std::size_t>(nummer - 1)];
        state_.global().setStringVariable("haru.seitennummer", std::to_string(nummer));
        state_.global().setStringVariable("haru.seitengesamt", std::to_string(gesamt));
        // A page without run data (a forced break) may say so.
        const bool leer = std::all_of(seite.fluss.begin(), seite.fluss.end(),
                                      [](const Seitenfluss::Platzierung& p) { return p.zeile->unten() <= 0; });
        state_.global().setStringVariable("haru.leereSeite", leer ? "ja" : "");
        EbeneOffen ebene(state_, Ebene::Vorlage);
        for (const auto& [vorlageRef, druckbereich] : ausgaben_) {
            if (!imDruckbereich(druckbereich, nummer)) {
                continue;
            }
            BaseIntrusivePtr<DruckZeile> band = rendereVorlage(vorlageRef);
            if (band) {
                band->umbreche(pdf_);
                // Placed at the page's origin, so the positions in a page template count from the
                // corner of the sheet.
                seite.vorlagen.push_back({band, 0, 0});
            }
        }
        // The bands of the flow were rendered before the page count was known; here they and the
        // page templates learn both numbers, which settles the references written as "\${".
        for (auto& p : seite.vorlagen) {
            p.zeile->setSeite(nummer, gesamt);
        }
        for (auto& p : seite.fluss) {
            p.zeile->setSeite(nummer, gesamt);
        }
    }
}

int PrintLauf::schreibePdf()
{
    auto& seiten = fluss_.seiten();
    if (auftrag_.protokoll != nullptr) {
        auftrag_.protokoll->seiten.clear();
    }
    for (const auto& seite : seiten) {
        pdf_.neueSeite();
        std::vector<std::string>* texte = nullptr;
        if (auftrag_.protokoll != nullptr) {
            auftrag_.protokoll->seiten.emplace_back();
            // Points into the vector that the next emplace_back may move; it is used only within
            // this pass of the loop.
            texte = &auftrag_.protokoll->seiten.back();
        }
        ProtokollZeichner zeichner(pdf_, texte);
        // Drawn before the run data, so a watermark or frame lies underneath it.
        for (const auto& p : seite.vorlagen) {
            p.zeile->zeichne(zeichner, p.x, p.y);
        }
        for (const auto& p : seite.fluss) {
            p.zeile->zeichne(zeichner, p.x, p.y);
        }
    }
    if (!titel_.empty()) {
        pdf_.setTitel(titel_);
    }
    // The file is complete in memory before the path is touched, so an error in libHaru leaves an
    // existing file as it was.
    const std::string datei = pdf_.speichere();
    if (!pdf_.isOk() || datei.empty()) {
        engineLog(4, "PDF-Dokument kann nicht erzeugt werden: " + pdf_.fehler());
        return kPdfFehler;
    }
    // Returned only after the PDF was produced, so errors in building it are reported in this mode
    // too.
    if (auftrag_.ohnePdfDatei) {
        return kDruckOk;
    }
    std::string pfad = auftrag_.daten->getPdfFileName();
    // The file name rules write Windows paths; here '/' separates.
    std::replace(pfad.begin(), pfad.end(), '\\', '/');
    if (pfad.empty()) {
        engineLog(4, "Kein Name fuer die PDF-Datei angegeben - Ausdruck kann nicht geschrieben werden");
        return kPdfFehler;
    }
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    if (!aus) {
        // Nothing was opened: whatever stands at the path (a folder, say) is
        // not ours to remove.
        engineLog(4, "Die PDF-Datei \"" + pfad + "\" kann nicht geschrieben werden");
        return kPdfFehler;
    }
    aus.write(datei.data(), static_cast<std::streamsize>(datei.size()));
    aus.close();
    // Closing writes out the buffer, so a full disk may show only now. The incomplete file is
    // removed, which is right here because this run has opened and truncated it.
    if (!aus) {
        std::remove(pfad.c_str());
        engineLog(4, "Die PDF-Datei \"" + pfad + "\" kann nicht geschrieben werden");
        return kPdfFehler;
    }
    engineLog(2, "PDF-Datei \"" + pfad + "\" geschrieben (" + std::to_string(seiten.size()) + " Seiten)");
    return kDruckOk;
}

}  // namespace tavo::print2
