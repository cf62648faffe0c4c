#include "korvelrules/runtime/CheckCommand.h"

#include <algorithm>
#include <functional>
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

// Drops every carriage return that stands before a line feed, in one pass.
void ohneWagenruecklauf(std::string& text)
{
    std::size_t ziel = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

std::vector<int> alsInt(const std::vector<long>& indices) { return std::vector<int>(indices.begin(), indices.end()); }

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
      zeichenTester_(&metaDaten->getErlaubteCodepoints(), &metaDaten->getErlaubteZeichen()),
      reportFormalErrors_(modus_.regelart == ValidierungsModus::kAlleRegeln ||
                          modus_.regelart == ValidierungsModus::kFehlerregeln),
      defdaten_(modus_.defdatenSteuernummer)
{
}

CheckCommand::~CheckCommand() = default;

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

int CheckCommand::pruefeWert(const IIdentifier& f, const MetaFeld& feld, const std::string& wert,
                             IErgebnis* ergebnis)
{
    if (wert.empty()) {
        melde(76, "feldLeer", f, ergebnis);
        return kFormatFehler;
    }
    const bool ohneZeichenTest = feld.getFeldtyp() == "Enumeration" && darstellung_.isKonvertiereEnumerationen();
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
    const FormatCheckContext context(wert, &f, ergebnis, !reportFormalErrors_, &darstellung_, defdaten_, &logger_,
                                     state_.getDaten());
    return feld.getFormatDefinition()->check(context, metaDaten_);
}

void CheckCommand::pruefeFeld(const IIdentifier& f, const MetaFeld& feld, IErgebnis* ergebnis, Sammlung& sammlung)
{
    if (!pruefeIndices(f, feld.getMaxIndices(), ergebnis) || !pruefeUsb(f, feld.getMaxUsb(), ergebnis)) {
        return;
    }
    IDaten* daten = state_.getDaten();
    if (logger_.isTraceEnabled()) {
        logger_.trace("Field == " + daten->getPfad(&f));
    }
    RtInternalIdentifier id(feld.getUniqueName(), alsInt(f.getIndices()), f.getUsb());
    if (feld.isOhnePruefung()) {
        sammlung.eintraege.push_back(Gesammelt{std::move(id), kWertX, kWertX, &feld, nullptr});
        return;
    }
    std::string wert = daten->getWert(&f);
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
    sammlung.eintraege.push_back(Gesammelt{std::move(id), std::move(wert), std::move(gespeichert), &feld, nullptr});
    const Gesammelt& neu = sammlung.eintraege.back();
    if (feld.getMaxUsb() != kKeineUsb && sammlung.mitUsb.insert(neu.id).second) {
        state_.getUsbNumbering().addUsbIndexWert(neu.id, neu.wert);
    }
}

void CheckCommand::pruefeContainer(const IIdentifier& f, const std::string& name, IErgebnis* ergebnis,
                                   Sammlung& sammlung)
{
    if (!pruefeIndices(f, metaDaten_->getMaxIndicesContainer(name), ergebnis)) {
        return;
    }
    std::string wert = state_.getDaten()->getWert(&f);
    if (wert.empty()) {
        return;
    }
    std::string kopie = wert;
    const MetaContainer* container = intern_ != nullptr ? intern_->getApp().getContainerNachPfad(name) : nullptr;
    sammlung.eintraege.push_back(Gesammelt{RtInternalIdentifier(name, alsInt(f.getIndices()), f.getUsb()),
                                           std::move(wert), std::move(kopie), nullptr, container});
}

namespace {

// A container occurrence while the enclosing containers are completed. The path is
// identified by its address: the metadata's own text, or one kept in a set of cut paths.
struct ContainerSchluessel {
    const std::string* pfad;
    int usb;
    std::vector<int> indices;

    bool operator==(const ContainerSchluessel& other) const
    {
        return pfad == other.pfad && usb == other.usb && indices == other.indices;
    }
};

struct ContainerSchluesselHash {
    std::size_t operator()(const ContainerSchluessel& k) const
    {
        return std::hash<const std::string*>()(k.pfad) ^ (static_cast<std::size_t>(indexVectorHash(k.indices)) * 31u) ^
               static_cast<std::size_t>(static_cast<unsigned>(k.usb));
    }
};

// The enclosing container of a field or container; a null path at the top.
struct Eltern {
    const std::string* pfad;
    const MetaContainer* container;
};

} // namespace

void CheckCommand::ergaenzeContainer(Sammlung& sammlung)
{
    auto& eintraege = sammlung.eintraege;
    std::unordered_set<ContainerSchluessel, ContainerSchluesselHash> vorhanden;
    // Without the engine's own metadata the paths are cut as text and kept here.
    std::unordered_set<std::string> geschnittenePfade;
    const auto eigenerPfad = [&](const std::string& pfad) { return &*geschnittenePfade.insert(pfad).first; };
    const auto elternVon = [&](const std::string& pfad, const MetaContainer* container, const MetaFeld* feld) {
        if (intern_ != nullptr && (feld != nullptr || container != nullptr)) {
            const MetaContainer* eltern = feld != nullptr ? feld->getContainer() : container->getEltern();
            return Eltern{eltern != nullptr ? &eltern->getPfadName() : nullptr, eltern};
        }
        std::string eltern = parentPath(pfad);
        return Eltern{eltern.empty() ? nullptr : eigenerPfad(eltern), nullptr};
    };

    const std::size_t gegeben = eintraege.size();
    for (const Gesammelt& e : eintraege) {
        if (e.feld == nullptr) {
            const std::string* pfad = e.container != nullptr ? &e.container->getPfadName() : eigenerPfad(e.id.getName());
            vorhanden.insert(ContainerSchluessel{pfad, e.id.getUsb(), e.id.getIndices()});
        }
    }
    // Values of one container follow each other: the first container of the previous
    // value is present without asking the set.
    ContainerSchluessel schluessel{nullptr, 0, {}};
    ContainerSchluessel vorheriger{nullptr, 0, {}};
    for (std::size_t i = 0; i < gegeben; ++i) {
        // Copied: the additions below may move the entries.
        const int usb = eintraege[i].id.getUsb();
        const MetaFeld* feld = eintraege[i].feld;
        const std::string& eigenerName = feld != nullptr ? feld->getPfadName() : eintraege[i].id.getName();
        Eltern eltern = elternVon(eigenerName, eintraege[i].container, feld);
        schluessel.pfad = eltern.pfad;
        schluessel.usb = usb;
        schluessel.indices = eintraege[i].id.getIndices();
        for (bool erstes = true; schluessel.pfad != nullptr; erstes = false) {
            if (schluessel.indices.size() > 1) {
                schluessel.indices.pop_back();
            }
            if (erstes && vorheriger.pfad != nullptr && schluessel == vorheriger) {
                break;
            }
            if (erstes) {
                vorheriger = schluessel;
            }
            if (!vorhanden.insert(schluessel).second) {
                break;
            }
            eintraege.push_back(
                Gesammelt{RtInternalIdentifier(*schluessel.pfad, schluessel.indices, usb), kWertX, kWertX, nullptr,
                          eltern.container});
            eltern = elternVon(*schluessel.pfad, eltern.container, nullptr);
            schluessel.pfad = eltern.pfad;
        }
    }
}

bool CheckCommand::brauchtSchluesselordnung(const Sammlung& sammlung) const
{
    if (metaDaten_->hatIndexFelder()) {
        return true;
    }
    return std::any_of(sammlung.eintraege.begin(), sammlung.eintraege.end(), [&](const Gesammelt& e) {
        const int usb = e.id.getUsb();
        if (e.feld != nullptr && e.feld->isIndexFeld()) {
            return true;
        }
        return usb != 0 && usb != kKeineUsb && metaDaten_->getMaxUsb(e.id.getName()) != kKeineUsb;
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
        // By key, and of equal keys the one given first (a stable sort keeps their order).
        std::stable_sort(reihenfolge.begin(), reihenfolge.end(),
                         [&](std::size_t a, std::size_t b) { return eintraege[a].id < eintraege[b].id; });
        // Sorted: a key equals the one before it unless it is greater.
        const auto gleich = std::unique(reihenfolge.begin(), reihenfolge.end(), [&](std::size_t a, std::size_t b) {
            return !(eintraege[a].id < eintraege[b].id);
        });
        reihenfolge.erase(gleich, reihenfolge.end());
    }

    state_.reserveWerte(reihenfolge.size());
    const std::string kein;
    for (const std::size_t i : reihenfolge) {
        Gesammelt& e = eintraege[i];
        const int usb = state_.getUsbNumbering().toInternal(e.id);
        e.id.setUsb(usb);
        const std::string* pfad = &kein;
        if (e.feld != nullptr) {
            pfad = &e.feld->getPfadName();
        } else if (e.container != nullptr) {
            pfad = &e.container->getPfadName();
        } else if (!e.id.getIndices().empty()) {
            pfad = &metaDaten_->getPfadName(e.id.getName());
        }
        state_.addWert(std::move(e.id), std::move(e.rohwert), std::move(e.wert), e.feld, *pfad);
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
        // Counted first, so that the entries (with room for the containers completed
        // later) are never moved while they are collected.
        std::size_t anzahl = 0;
        for (const std::unique_ptr<IDatenIterator> zaehler(daten->createIterator()); zaehler && zaehler->isValid();
             zaehler->next()) {
            ++anzahl;
        }
        sammlung.eintraege.reserve(2 * anzahl + 8);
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
                pruefeFeld(*f, *feld, ergebnis, sammlung);
            } else if (metaDaten_->istContainerDefiniert(name) && !metaDaten_->istOhneA12DV()) {
                pruefeContainer(*f, name, ergebnis, sammlung);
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
