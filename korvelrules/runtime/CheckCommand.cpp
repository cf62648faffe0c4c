#include "korvelrules/runtime/CheckCommand.h"

#include <locale>
#include <sstream>
#include <stdexcept>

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
        sammlung.try_emplace(std::move(id), Gesammelt{kWertX, kWertX, &feld});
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
    const auto eingefuegt = sammlung.try_emplace(std::move(id), Gesammelt{std::move(wert), std::move(gespeichert), &feld});
    if (eingefuegt.second && feld.getMaxUsb() != kKeineUsb) {
        state_.getUsbNumbering().addUsbIndexWert(eingefuegt.first->first, eingefuegt.first->second.wert);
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
    sammlung.emplace(RtInternalIdentifier(name, alsInt(f.getIndices()), f.getUsb()),
                     Gesammelt{std::move(wert), std::move(kopie), nullptr});
}

void CheckCommand::ergaenzeContainer(Sammlung& sammlung)
{
    for (const auto& [id, gesammelt] : sammlung) {
        std::string pfad = gesammelt.feld != nullptr ? gesammelt.feld->getPfadName() : id.getName();
        for (auto container = containerOf(id, pfad); container; container = containerOf(*container, pfad)) {
            pfad = container->getName();
            if (!sammlung.try_emplace(*container, Gesammelt{kWertX, kWertX, nullptr}).second) {
                break;
            }
        }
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
    for (const auto& [id, gesammelt] : sammlung) {
        RtInternalIdentifier intern = id;
        intern.setUsb(state_.getUsbNumbering().toInternal(id));
        state_.addWert(intern, gesammelt.rohwert, gesammelt.wert, gesammelt.feld);
    }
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
