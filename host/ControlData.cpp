/*
 * Implements the objects through which the host and a plug-in exchange the options and results of
 * a call. ControlData answers from its settings and its optional transmission data, and
 * PlainControlData passes each query on to a ControlData inside it. The transfer header works the
 * other way round: the plug-in writes into it and the host reads the values afterwards.
 */
#include "host/ControlData.h"

#include <utility>

namespace tavo::host {

TransferHeader::TransferHeader() = default;
TransferHeader::~TransferHeader() = default;

void TransferHeader::setEmpfaengerId(const std::string& id)
{
    // A repeated call replaces the earlier value, so the last one counts.
    empfaengerId = id;
}

void TransferHeader::setEmpfaenger(const std::string& text)
{
    empfaenger = text;
}

Uebertragungsdaten::Uebertragungsdaten() = default;
Uebertragungsdaten::~Uebertragungsdaten() = default;
// The string getters return copies, so text already handed out does not change when the host edits
// the fields.
std::string Uebertragungsdaten::getHerstellerId() const { return herstellerId; }
std::string Uebertragungsdaten::getTestmerker() const { return testmerker; }
bool Uebertragungsdaten::isAuthentifiziert() const { return authentifiziert; }
std::string Uebertragungsdaten::getUebertragungszeitpunkt() const { return uebertragungszeitpunkt; }
std::string Uebertragungsdaten::getHashcode() const { return hashcode; }
std::string Uebertragungsdaten::getVersandart() const { return versandart; }
std::string Uebertragungsdaten::getDateinamenPraefix() const { return dateinamenPraefix; }

// The settings arrive by value and are moved, so the caller's own copy stays independent.
ControlData::ControlData(ControlSettings settings) : settings_(std::move(settings)) {}
ControlData::~ControlData() = default;

// Points to a member and so is never null; the receiver must not delete it or keep it beyond this
// object's life.
plugin2::iface::ITransferHeader* ControlData::getTransferHeader() { return &header_; }
const plugin2::iface::IUebertragungsdaten* ControlData::getUebertragungsdaten() const
{
    // Null while no transmission data is set. The object stays owned here.
    return uebertragungsdaten_.get();
}
// Derived from the pointer itself, so it cannot disagree with getUebertragungsdaten.
bool ControlData::hasUebertragungsdaten() const { return uebertragungsdaten_ != nullptr; }
// The settings are read at each call, so a change made through settings() shows in the next
// answer.
bool ControlData::isPlausibilisierung() const { return settings_.plausibilisierung; }
bool ControlData::isHinweisregelnGewaehlt() const { return settings_.hinweisregelnGewaehlt; }
bool ControlData::isTestfall() const { return settings_.testfall; }
bool ControlData::isPdfAusdruck() const { return settings_.pdfAusdruck; }
std::string ControlData::getPdfPfad() const { return settings_.pdfPfad; }
bool ControlData::isOhnePdfDatei() const { return settings_.ohnePdfDatei; }
bool ControlData::isVorschau() const { return settings_.vorschau; }
std::string ControlData::getFusstext() const { return settings_.fusstext; }
bool ControlData::isOhneDokumenttyp() const { return settings_.ohneDokumenttyp; }
bool ControlData::isValidiereOhneFreigabedatum() const { return settings_.validiereOhneFreigabedatum; }

void ControlData::setUebertragungsdaten(std::unique_ptr<Uebertragungsdaten> daten)
{
    // The previous object is deleted here, so pointers obtained earlier from getUebertragungsdaten
    // become invalid.
    uebertragungsdaten_ = std::move(daten);
}

// Wraps a ControlData instead of deriving from it, so a plug-in that looks for IControlData2 does
// not find it on this object.
PlainControlData::PlainControlData(ControlSettings settings) : inner_(std::move(settings)) {}
PlainControlData::~PlainControlData() = default;

plugin2::iface::ITransferHeader* PlainControlData::getTransferHeader() { return inner_.getTransferHeader(); }
const plugin2::iface::IUebertragungsdaten* PlainControlData::getUebertragungsdaten() const
{
    return inner_.getUebertragungsdaten();
}
bool PlainControlData::hasUebertragungsdaten() const { return inner_.hasUebertragungsdaten(); }
bool PlainControlData::isPlausibilisierung() const { return inner_.isPlausibilisierung(); }
bool PlainControlData::isHinweisregelnGewaehlt() const { return inner_.isHinweisregelnGewaehlt(); }
bool PlainControlData::isTestfall() const { return inner_.isTestfall(); }
bool PlainControlData::isPdfAusdruck() const { return inner_.isPdfAusdruck(); }
std::string PlainControlData::getPdfPfad() const { return inner_.getPdfPfad(); }
bool PlainControlData::isOhnePdfDatei() const { return inner_.isOhnePdfDatei(); }
bool PlainControlData::isVorschau() const { return inner_.isVorschau(); }
std::string PlainControlData::getFusstext() const { return inner_.getFusstext(); }
// The list of forwards ends here: validiereOhneFreigabedatum can be set in the inner settings, but
// this interface has no way to report it.
bool PlainControlData::isOhneDokumenttyp() const { return inner_.isOhneDokumenttyp(); }

}  // namespace tavo::host
