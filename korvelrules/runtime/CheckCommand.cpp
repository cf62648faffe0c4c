#include "korvelrules/runtime/CheckCommand.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/IndexPaths.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/IFormatDefinition.h"
#include "korvelrules/formats/Utf8Text.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/FeldWerteIteratorWrapper.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"

namespace korvelrules_51_0 {

namespace {

constexpr char kRegelPfadFormal[] = "formalePruefung";
constexpr std::size_t kMaxCodepoints = 99999;
// The most collected values room is made for before the values are read.
constexpr std::size_t kHoechstensVorab = 4096;
// The indices room is made for per collected value: the form's deepest fields have six.
constexpr std::size_t kUeblicheTiefe = 6;

std::string zahl(long wert)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << wert;
    return text.str();
}

void ersetzeAlle(std::string& text, const std::string& alt, const std::string& neu)
{
    for (auto pos = text.find(alt); pos != std::string::npos; pos = text.find(alt, pos + neu.size())) {
        text.replace(pos, alt.size(), neu);
    }
}

// Drops every carriage return that stands before a line feed, in one pass from the first
// carriage return (most values have none: the search for it is all they cost).
void ohneWagenruecklauf(std::string& text)
{
    std::size_t ziel = text.find('\r');
    if (ziel == std::string::npos) {
        return;
    }
    for (std::size_t i = ziel; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        text[ziel++] = text[i];
    }
    text.resize(ziel);
}

// The numbers whose finding is also written as an info line.
bool mitInfoZeile(int nummer) { return nummer != 68 && nummer != 70 && nummer != 72 && nummer != 83; }

bool istBlank(char c) { return c == ' ' || c == '\t'; }

ILogger* eigenerLoggerFalls(ILogger* logger, std::unique_ptr<ILogger>& eigener)
{
    if (logger != nullptr) {
        return logger;
    }
    eigener = std::make_unique<LoggerImpl>();
    return eigener.get();
}

DarstellungsOptionen darstellungFuer(const IMetaDataValidierung* metaDaten, const ValidierungsModus& modus)
{
    if (metaDaten == nullptr) {
        throw std::invalid_argument("Eine Validierung braucht die Metadaten der Regelmenge.");
    }
    return DarstellungsOptionen(metaDaten->getDezimaltrenner(), modus.darstellungsInformation,
                                metaDaten->getBezugsjahr());
}

const ValidierungsModus& modusOderStandard(const ValidierungsModus* modus)
{
    static const ValidierungsModus standard;
    return modus != nullptr ? *modus : standard;
}

} // namespace

CheckCommand::CheckCommand(IValidatorIntern* regeln, const ValidierungsModus* modus, IMetaDataValidierung* metaDaten,
                           ILogger* logger)
    : logger_(eigenerLoggerFalls(logger, eigenerLogger_)), modus_(modusOderStandard(modus)),
      darstellung_(darstellungFuer(metaDaten, modus_)),
      regeln_(regeln), metaDaten_(metaDaten), intern_(dynamic_cast<const MetaDataValidierungIntern*>(metaDaten)),
      state_(metaDaten, &modus_, &darstellung_),
      zeichenTester_(&metaDaten->getErlaubteCodepoints(), &metaDaten->getErlaubteZeichen(),
                     intern_ != nullptr ? &intern_->getErlaubteAsciiZeichen() : nullptr),
      reportFormalErrors_(modus_.regelart == ValidierungsModus::kAlleRegeln ||
                          modus_.regelart == ValidierungsModus::kFehlerregeln),
      defdaten_(modus_.defdatenSteuernummer)
{
}

CheckCommand::~CheckCommand() = default;

RtInternalIdentifier CheckCommand::Sammlung::identifierVon(const Gesammelt& e) const
{
    const int* von = indicesVon(e);
    return RtInternalIdentifier(*e.name, std::vector<int>(von, von + e.indexAnzahl), e.usb);
}

bool CheckCommand::vorInSchluesselordnung(const Sammlung& sammlung, const Gesammelt& a, const Gesammelt& b)
{
    // As RtInternalIdentifier::operator< orders identifiers without a semantic index: name
    // length, index count, USB number, indices, name bytes.
    const std::string& nameA = *a.name;
    const std::string& nameB = *b.name;
    if (nameA.size() != nameB.size()) {
        return nameA.size() < nameB.size();
    }
    if (a.indexAnzahl != b.indexAnzahl) {
        return a.indexAnzahl < b.indexAnzahl;
    }
    if (a.usb != b.usb) {
        return a.usb < b.usb;
    }
    const int* indicesA = sammlung.indicesVon(a);
    const int* indicesB = sammlung.indicesVon(b);
    const auto verschieden = std::mismatch(indicesA, indicesA + a.indexAnzahl, indicesB);
    if (verschieden.first != indicesA + a.indexAnzahl) {
        return *verschieden.first < *verschieden.second;
    }
    return std::memcmp(nameA.data(), nameB.data(), nameA.size()) < 0;
}

const MetaFeld* CheckCommand::findeFeld(const std::string& name) const
{
    if (intern_ != nullptr) {
        return intern_->getApp().getFeld(name);
    }
    if (!metaDaten_->istFeldDefiniert(name)) {
        return nullptr;
    }
    return dynamic_cast<const MetaFeld*>(metaDaten_->getMetaFeld(name));
}

void CheckCommand::melde(int nummer, const char* fehlerKey, const IIdentifier& f, IErgebnis* ergebnis,
                         const std::map<std::string, std::string>& platzhalter)
{
    if (!reportFormalErrors_) {
        return;
    }
    std::string text = formalErrorText(nummer);
    for (const auto& [name, wert] : platzhalter) {
        ersetzeAlle(text, name, wert);
    }
    IDaten* daten = state_.getDaten();
    const std::string pfad = daten != nullptr ? daten->getPfad(&f) : f.getName();
    if (mitInfoZeile(nummer) && logger_.isInfoEnabled()) {
        logger_.info("Feld <" + pfad + "> hat formalen Fehler " + fehlerKey + ": " + text);
    }
    ersetzeAlle(text, "<fieldName>", pfad);
    if (ergebnis != nullptr) {
        ergebnis->addFehler(kRegelPfadFormal, fehlerKey, &f, text);
    }
}

bool CheckCommand::pruefeIndices(const IIdentifier& f, const std::vector<long>& maxima, IErgebnis* ergebnis)
{
    const auto& indices = f.getIndices();
    const std::string& name = f.getName();
    if (indices.size() != maxima.size()) {
        melde(82, "falscheAnzahlIndices", f, ergebnis,
              {{"<fieldPathName>", name},
               {"<numberOfIndicesSpecified>", zahl(static_cast<long>(indices.size()))},
               {"<numberOfIndicesExpected>", zahl(static_cast<long>(maxima.size()))}});
        return false;
    }
    if (indices.empty()) {
        return true;
    }
    const std::size_t letzte = indices.size() - 1;
    const auto gruppe = [&](std::size_t i) {
        return std::map<std::string, std::string>{{"<groupName>", containerPathAtLevel(name, static_cast<int>(i))},
                                                  {"<groupIndexSpecified>", zahl(indices[i])},
                                                  {"<maxGroupIndex>", zahl(maxima[i])}};
    };
    if (indices[0] < 1) {
        melde(68, "zuKleineLfdNummer", f, ergebnis);
        return false;
    }
    for (std::size_t i = 1; i < indices.size(); ++i) {
        if (indices[i] >= 1) {
            continue;
        }
        if (i == letzte) {
            melde(70, "zuKleineZeile", f, ergebnis);
        } else {
            melde(83, "zuKleineKontextnummer", f, ergebnis, gruppe(i));
        }
        return false;
    }
    if (indices[0] > maxima[0]) {
        melde(69, "zuGrosseLfdNummer", f, ergebnis);
        return false;
    }
    for (std::size_t i = 1; i < indices.size(); ++i) {
        if (indices[i] <= maxima[i]) {
            continue;
        }
        if (i == letzte) {
            melde(71, "zuGrosseZeile", f, ergebnis);
        } else {
            melde(84, "zuGrosseKontextnummer", f, ergebnis, gruppe(i));
        }
        return false;
    }
    return true;
}

bool CheckCommand::pruefeUsb(const IIdentifier& f, int maxUsb, IErgebnis* ergebnis)
{
    const int usb = f.getUsb();
    if (maxUsb == kKeineUsb) {
        if (usb != kKeineUsb) {
            melde(75, "usbAngegebenBeiMaxUsbNull", f, ergebnis);
            return false;
        }
        return true;
    }
    if (usb == kKeineUsb) {
        melde(74, "keinUsbAngegeben", f, ergebnis);
        return false;
    }
    if (usb < 1) {
        melde(72, "zuKleinerUsb", f, ergebnis);
        return false;
    }
    if (usb > maxUsb) {
        melde(73, "zuGrosserUsb", f, ergebnis);
        return false;
    }
    return true;
}

int CheckCommand::pruefeWert(const IIdentifier& f, const MetaFeld& feld, std::string& wert, IErgebnis* ergebnis)
{
    if (wert.empty()) {
        melde(76, "feldLeer", f, ergebnis);
        return kFormatFehler;
    }
    const bool ohneZeichenTest = darstellung_.isKonvertiereEnumerationen() && feld.getFeldtyp() == "Enumeration";
    if (!ohneZeichenTest && !zeichenTester_.isLegal(wert)) {
        melde(81, "ZeichenNichtImZeichensatz", f, ergebnis);
        return kFormatFehler;
    }
    if (istBlank(wert.front())) {
        melde(78, "fuehrendesBlank", f, ergebnis);
        return kFormatFehler;
    }
    if (istBlank(wert.back())) {
        melde(79, "nachfolgendesBlank", f, ergebnis);
        return kFormatFehler;
    }
    FormatCheckContext context(std::move(wert), &f, ergebnis, !reportFormalErrors_, &darstellung_, defdaten_, &logger_,
                               state_.getDaten());
    const int ergebnisDerPruefung = feld.getFormatDefinition()->check(context, metaDaten_);
    wert = context.nimmWert();
    return ergebnisDerPruefung;
}

void CheckCommand::pruefeFeld(const IIdentifier& f, const FeldWerteIteratorWrapper& position, const MetaFeld& feld,
                              IErgebnis* ergebnis, Sammlung& sammlung)
{
    if (!pruefeIndices(f, feld.getMaxIndices(), ergebnis) || !pruefeUsb(f, feld.getMaxUsb(), ergebnis)) {
        return;
    }
    if (logger_.isTraceEnabled()) {
        logger_.trace("Field == " + state_.getDaten()->getPfad(&f));
    }
    const std::vector<long>& indices = f.getIndices();
    if (feld.isOhnePruefung()) {
        sammlung.sammleX(&feld.getUniqueName(), indices.data(), indices.size(), f.getUsb(), &feld, nullptr);
        return;
    }
    std::string wert = position.getAktuellenWert();
    // A text never has more code points than bytes: count only long ones.
    if (wert.size() > kMaxCodepoints && utf8Length(wert) > kMaxCodepoints) {
        melde(77, "wertZuLang", f, ergebnis);
        state_.addFormalFehler(&f);
        return;
    }
    ohneWagenruecklauf(wert);
    const int ergebnisDerPruefung = pruefeWert(f, feld, wert, ergebnis);
    if (ergebnisDerPruefung == kFormatFehler) {
        state_.addFormalFehler(&f);
        return;
    }
    if (ergebnisDerPruefung == kFormatWarnung) {
        ++warnungen_;
    }
    std::string gespeichert = feld.getFormatDefinition()->convert(wert, darstellung_, false, defdaten_);
    sammlung.sammle(&feld.getUniqueName(), indices.data(), indices.size(), f.getUsb(), std::move(wert),
                    std::move(gespeichert), &feld, nullptr);
    if (feld.getMaxUsb() != kKeineUsb) {
        const Gesammelt& neu = sammlung.eintraege.back();
        const auto eingefuegt = sammlung.mitUsb.insert(sammlung.identifierVon(neu));
        if (eingefuegt.second) {
            state_.getUsbNumbering().addUsbIndexWert(*eingefuegt.first, neu.wert);
        }
    }
}

void CheckCommand::pruefeContainer(const IIdentifier& f, const FeldWerteIteratorWrapper& position,
                                   const std::string& name, IErgebnis* ergebnis, Sammlung& sammlung)
{
    if (!pruefeIndices(f, metaDaten_->getMaxIndicesContainer(name), ergebnis)) {
        return;
    }
    std::string wert = position.getAktuellenWert();
    if (wert.empty()) {
        return;
    }
    std::string kopie = wert;
    const MetaContainer* container = intern_ != nullptr ? intern_->getApp().getContainerNachPfad(name) : nullptr;
    // The metadata's path has the same text as the name it was found by.
    const std::string* eigenerName = container != nullptr ? &container->getPfadName() : &*sammlung.namen.insert(name).first;
    const std::vector<long>& indices = f.getIndices();
    sammlung.sammle(eigenerName, indices.data(), indices.size(), f.getUsb(), std::move(wert), std::move(kopie), nullptr,
                    container);
}

namespace {

// A container occurrence while the enclosing containers are completed. The path is
// identified by its address: the metadata's own text, or one kept in a set of cut paths.
struct ContainerSchluessel {
    const std::string* pfad;
    const MetaContainer* container; // whose path pfad is; null for a cut path
    int usb;
    std::vector<int> indices;
};

// The containers enclosing a value, nearest first, as the positions of their entries.
using Kette = std::vector<std::size_t>;

// The enclosing container of a field or container; a null path at the top.
struct Eltern {
    const std::string* pfad;
    const MetaContainer* container;
};

} // namespace

void CheckCommand::ergaenzeContainer(Sammlung& sammlung)
{
    auto& eintraege = sammlung.eintraege;
    // Without the engine's own metadata the paths are cut as text and kept with the names.
    const auto eigenerPfad = [&](const std::string& pfad) { return &*sammlung.namen.insert(pfad).first; };
    const auto elternVon = [&](const std::string& pfad, const MetaContainer* container, const MetaFeld* feld) {
        if (intern_ != nullptr && (feld != nullptr || container != nullptr)) {
            const MetaContainer* eltern = feld != nullptr ? feld->getContainer() : container->getEltern();
            return Eltern{eltern != nullptr ? &eltern->getPfadName() : nullptr, eltern};
        }
        std::string eltern = parentPath(pfad);
        return Eltern{eltern.empty() ? nullptr : eigenerPfad(eltern), nullptr};
    };

    // The enclosing containers of the previous value, nearest first: the data give the values
    // of one container mostly together, so a climb mostly ends on one of them. A container
    // added twice all the same (data in another order) is dropped when the values are handed
    // over, where of equal keys the first given wins: a container the data give keeps its value.
    Kette vorherige;
    Kette aktuelle;
    // Room for the usual nesting depth, so that the first climbs do not grow the chains.
    vorherige.reserve(16);
    aktuelle.reserve(16);
    // The occurrence a climb stands on: its path, USB number and indices.
    ContainerSchluessel schluessel{nullptr, nullptr, 0, {}};
    schluessel.indices.reserve(16);
    const auto istSchluessel = [&](std::size_t position) {
        const Gesammelt& e = eintraege[position];
        if (e.usb != schluessel.usb || e.indexAnzahl != schluessel.indices.size()) {
            return false;
        }
        // A container's path is its own member: equal paths are one container, compared
        // without reaching the metadata (a cut path is never a container's own).
        if (e.container != nullptr ? e.container != schluessel.container || schluessel.container == nullptr
                                   : *e.name != *schluessel.pfad) {
            return false;
        }
        const int* indices = sammlung.indicesVon(e);
        for (std::size_t k = 0; k < e.indexAnzahl; ++k) {
            if (indices[k] != schluessel.indices[k]) {
                return false;
            }
        }
        return true;
    };
    const std::size_t gegeben = eintraege.size();
    for (std::size_t i = 0; i < gegeben; ++i) {
        // Copied: the additions below may move the entries.
        const int usb = eintraege[i].usb;
        const MetaFeld* feld = eintraege[i].feld;
        const std::string& eigenerName = feld != nullptr ? feld->getPfadName() : *eintraege[i].name;
        Eltern eltern = elternVon(eigenerName, eintraege[i].container, feld);
        schluessel.pfad = eltern.pfad;
        schluessel.container = eltern.container;
        schluessel.usb = usb;
        const int* indices = sammlung.indicesVon(eintraege[i]);
        schluessel.indices.assign(indices, indices + eintraege[i].indexAnzahl);
        aktuelle.clear();
        while (schluessel.pfad != nullptr) {
            if (schluessel.indices.size() > 1) {
                schluessel.indices.pop_back();
            }
            const auto bekannt = std::find_if(vorherige.begin(), vorherige.end(), istSchluessel);
            if (bekannt != vorherige.end()) {
                aktuelle.insert(aktuelle.end(), bekannt, vorherige.end());
                break;
            }
            aktuelle.push_back(eintraege.size());
            sammlung.sammleX(schluessel.pfad, schluessel.indices.data(), schluessel.indices.size(), usb, nullptr,
                             eltern.container);
            eltern = elternVon(*schluessel.pfad, eltern.container, nullptr);
            schluessel.pfad = eltern.pfad;
            schluessel.container = eltern.container;
        }
        std::swap(vorherige, aktuelle);
    }
}

bool CheckCommand::brauchtSchluesselordnung(const Sammlung& sammlung) const
{
    if (metaDaten_->hatIndexFelder()) {
        return true;
    }
    return std::any_of(sammlung.eintraege.begin(), sammlung.eintraege.end(), [&](const Gesammelt& e) {
        const int usb = e.usb;
        if (e.feld != nullptr && e.feld->isIndexFeld()) {
            return true;
        }
        return usb != 0 && usb != kKeineUsb && metaDaten_->getMaxUsb(*e.name) != kKeineUsb;
    });
}

void CheckCommand::uebergibWerte(Sammlung& sammlung)
{
    auto& eintraege = sammlung.eintraege;
    std::vector<std::size_t> reihenfolge(eintraege.size());
    std::iota(reihenfolge.begin(), reihenfolge.end(), std::size_t{0});
    // Only two things in the run state depend on the order values come in: the internal USB
    // numbers, handed out in key order, and the index values of groups, where a later equal
    // value replaces an earlier one. Without either the given order serves, and of equal keys
    // the run state keeps the first given, as the key order does.
    if (brauchtSchluesselordnung(sammlung)) {
        const auto vor = [&](std::size_t a, std::size_t b) {
            return vorInSchluesselordnung(sammlung, eintraege[a], eintraege[b]);
        };
        // By key, and of equal keys the one given first (a stable sort keeps their order).
        std::stable_sort(reihenfolge.begin(), reihenfolge.end(), vor);
        // Sorted: a key equals the one before it unless it is greater.
        const auto gleich = std::unique(reihenfolge.begin(), reihenfolge.end(),
                                        [&](std::size_t a, std::size_t b) { return !vor(a, b); });
        reihenfolge.erase(gleich, reihenfolge.end());
    }

    state_.reserveWerte(reihenfolge.size());
    UsbNumbering& usbNummern = state_.getUsbNumbering();
    for (const std::size_t i : reihenfolge) {
        Gesammelt& e = eintraege[i];
        int usb = e.usb;
        // Numbers without a USB level stay as they are; only others are looked up.
        if (usb != 0 && usb != kKeineUsb) {
            usb = usbNummern.toInternal(sammlung.identifierVon(e));
        }
        state_.addWert(*e.name, sammlung.indicesVon(e), e.indexAnzahl, usb, std::move(e.rohwert), std::move(e.wert),
                       e.feld, e.container);
    }
}

void CheckCommand::pruefeFormal(IErgebnis* ergebnis)
{
    if (logger_.isDebugEnabled()) {
        logger_.debug("Starte die formale Pruefung");
    }
    const ValidationLogger::Zeitpunkt start = logger_.getStartzeit();
    Sammlung sammlung;
    if (IDaten* daten = state_.getDaten()) {
        // Counted first, so that the entries of a declaration of usual size (with room for
        // the containers completed later) are not moved while they are collected; a very
        // large one grows as it goes instead of claiming all its room at once.
        std::size_t anzahl = 0;
        for (const std::unique_ptr<IDatenIterator> zaehler(daten->createIterator()); zaehler && zaehler->isValid();
             zaehler->next()) {
            ++anzahl;
        }
        sammlung.eintraege.reserve(std::min<std::size_t>(2 * anzahl + 16, kHoechstensVorab));
        sammlung.indices.reserve(sammlung.eintraege.capacity() * kUeblicheTiefe);
        FeldWerteIteratorWrapper iterator(logger_.getLogger(), daten->createIterator());
        for (; iterator.isGueltig(); iterator.weiterschalten()) {
            const IIdentifier* f = iterator.getAktuellesElement();
            if (f == nullptr) {
                if (logger_.isWarnEnabled()) {
                    logger_.warn("Der Werte-Iterator der Daten liefert einen leeren Identifier; "
                                 "der Eintrag wird uebersprungen.");
                }
                continue;
            }
            const std::string& name = f->getName();
            if (const MetaFeld* feld = findeFeld(name)) {
                pruefeFeld(*f, iterator, *feld, ergebnis, sammlung);
            } else if (metaDaten_->istContainerDefiniert(name) && !metaDaten_->istOhneA12DV()) {
                pruefeContainer(*f, iterator, name, ergebnis, sammlung);
            } else {
                state_.addUnbekanntesFeld(f);
            }
        }
    }
    if (!metaDaten_->istOhneA12DV()) {
        ergaenzeContainer(sammlung);
    }
    uebergibWerte(sammlung);
    state_.ergaenzeIndexStandardwerte();
    state_.uebernehmeFormalFehler();
    for (const auto& [name, erstes] : state_.getUnbekannteFelder()) {
        const RtExternalIdentifier unbekannt(name, std::vector<long>(erstes.getIndices().size(), 0),
                                             erstes.getUsb() == kKeineUsb ? kKeineUsb : 0);
        melde(80, "feldUnbekannt", unbekannt, ergebnis);
    }
    if (logger_.isTraceEnabled()) {
        logger_.logDauer("Die formale Pruefung benoetigt ", start);
    }
}

} // namespace korvelrules_51_0
