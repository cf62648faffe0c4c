/*
 * Declares the control data that the host passes to a plug-in, in two forms that differ in the
 * interface they offer. The host fills a ControlSettings, builds one of the two control data
 * classes from it and may attach transmission data. The plug-in reads all this through the
 * interfaces and leaves its recipient details in the transfer header. Both forms share one
 * implementation, since the plain one contains the other.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/ITransferHeader.h"
#include "platform/tavoapi/IUebertragungsdaten.h"

namespace tavo::host {

// The transfer header of the outgoing delivery; records what the plug-in sets.
class TransferHeader final : public plugin2::iface::ITransferHeader {
public:
    TransferHeader();
    ~TransferHeader() override;
    void setEmpfaengerId(const std::string& empfaengerId) override;
    void setEmpfaenger(const std::string& empfaenger) override;

    // Public so that the host can read them after the call; both are empty until the plug-in sets
    // them.
    std::string empfaengerId;
    std::string empfaenger;
};

// The transmission data of a call.
class Uebertragungsdaten final : public plugin2::iface::IUebertragungsdaten {
public:
    Uebertragungsdaten();
    ~Uebertragungsdaten() override;
    std::string getHerstellerId() const override;
    std::string getTestmerker() const override;
    bool isAuthentifiziert() const override;
    std::string getUebertragungszeitpunkt() const override;
    std::string getHashcode() const override;
    std::string getVersandart() const override;
    std::string getDateinamenPraefix() const override;

    // The host fills these fields directly, and the plug-in sees them only through the getters
    // above. No format is checked.
    std::string herstellerId;
    std::string testmerker;
    // Needs its initialiser, as a bool has no default value of its own; the strings start out
    // empty.
    bool authentifiziert = false;
    std::string uebertragungszeitpunkt;
    std::string hashcode;
    std::string versandart;
    std::string dateinamenPraefix;
};

// What a caller of the reference host asks for in one processing call.
struct ControlSettings {
    // A default-constructed object asks for validation with hint rules and leaves the other
    // switches off.
    bool plausibilisierung = true;
    bool hinweisregelnGewaehlt = true;
    bool testfall = false;
    bool pdfAusdruck = false;
    // Stays empty unless the caller sets it, even when pdfAusdruck is on.
    std::string pdfPfad;
    bool ohnePdfDatei = false;
    bool vorschau = false;
    std::string fusstext;
    bool ohneDokumenttyp = false;
    bool validiereOhneFreigabedatum = false;
};

// Control data of newer hosts (with the processing flags).
class ControlData final : public plugin2::iface::IControlData2 {
public:
    // Explicit, so a ControlSettings does not turn into control data unnoticed; without an
    // argument the defaults above apply.
    explicit ControlData(ControlSettings settings = ControlSettings());
    ~ControlData() override;

    // Not const, because the receiver writes into the header.
    plugin2::iface::ITransferHeader* getTransferHeader() override;
    // May return null, so ask hasUebertragungsdaten first.
    const plugin2::iface::IUebertragungsdaten* getUebertragungsdaten() const override;
    bool hasUebertragungsdaten() const override;
    bool isPlausibilisierung() const override;
    bool isHinweisregelnGewaehlt() const override;
    bool isTestfall() const override;
    bool isPdfAusdruck() const override;
    std::string getPdfPfad() const override;
    bool isOhnePdfDatei() const override;
    bool isVorschau() const override;
    std::string getFusstext() const override;
    bool isOhneDokumenttyp() const override;
    // The one query that PlainControlData does not offer.
    bool isValidiereOhneFreigabedatum() const override;

    // A live reference: the host can change options between calls without building a new object.
    ControlSettings& settings() { return settings_; }
    // Gives the concrete type, whose public fields hold what was recorded. Values from an earlier
    // call remain until they are overwritten.
    TransferHeader& transferHeader() { return header_; }
    // Null removes them.
    void setUebertragungsdaten(std::unique_ptr<Uebertragungsdaten> daten);

private:
    ControlSettings settings_;
    // Held by value, so its address stays the same for the life of the object.
    TransferHeader header_;
    // A pointer so that missing data can be told from empty data. It also makes the class
    // non-copyable.
    std::unique_ptr<Uebertragungsdaten> uebertragungsdaten_;
};

// Control data of older hosts: the plain interface without processing flags.
class PlainControlData final : public plugin2::iface::IControlData {
public:
    explicit PlainControlData(ControlSettings settings = ControlSettings());
    ~PlainControlData() override;

    plugin2::iface::ITransferHeader* getTransferHeader() override;
    const plugin2::iface::IUebertragungsdaten* getUebertragungsdaten() const override;
    bool hasUebertragungsdaten() const override;
    bool isPlausibilisierung() const override;
    bool isHinweisregelnGewaehlt() const override;
    bool isTestfall() const override;
    bool isPdfAusdruck() const override;
    std::string getPdfPfad() const override;
    bool isOhnePdfDatei() const override;
    bool isVorschau() const override;
    std::string getFusstext() const override;
    bool isOhneDokumenttyp() const override;

    // Settings, header and transmission data, as of ControlData.
    ControlData& inner() { return inner_; }

private:
    // Owns all the state of this class, so pointers handed out by the getters end with this object
    // at the latest.
    ControlData inner_;
};

}  // namespace tavo::host
