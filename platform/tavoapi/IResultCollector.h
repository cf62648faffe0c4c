#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// Name and value of the index fields of a finding's container path.
using IndexfeldWerte = std::vector<std::pair<std::string, std::string>>;

// One finding as the host stores it. The plug-in fills it and deletes it after
// handing it over; the collector copies what it keeps.
class TAVOAPI_EXPORT IFehlerRecord {
public:
    virtual ~IFehlerRecord();
    virtual const std::string& getNutzdatenTicket() const = 0;
    virtual const std::string& getFeld() const = 0;
    virtual const std::string& getLetzterIndex() const = 0;
    virtual const std::string& getErsterIndex() const = 0;
    virtual const std::string& getVordruckZeilennummer() const = 0;
    virtual const IndexfeldWerte& getIndexfeldWerte() const = 0;
    virtual const std::string& getUsb() const = 0;
    virtual const std::string& getKennnummer() const = 0;
    virtual const std::string& getRegelPfad() const = 0;
    virtual const std::string& getRegelId() const = 0;
    virtual const std::string& getText() const = 0;

    virtual void setNutzdatenTicket(const std::string& ticket) = 0;
    virtual void setFeld(const std::string& feld) = 0;
    virtual void setLetzterIndex(const std::string& index) = 0;
    virtual void setErsterIndex(const std::string& index) = 0;
    virtual void setVordruckZeilennummer(const std::string& zeilennummer) = 0;
    virtual void setIndexfeldWerte(const IndexfeldWerte& werte) = 0;
    virtual void setUsb(const std::string& usb) = 0;
    virtual void setKennnummer(const std::string& kennnummer) = 0;
    virtual void setRegelPfad(const std::string& regelPfad) = 0;
    virtual void setRegelId(const std::string& regelId) = 0;
    virtual void setText(const std::string& text) = 0;
};

// The result collector of one processing call.
class TAVOAPI_EXPORT IResultCollector {
public:
    virtual ~IResultCollector();
    // A new, empty record owned by the caller.
    virtual IFehlerRecord* createFehlerRecord() = 0;
    virtual void addFehlerRecord(const IFehlerRecord& record) = 0;
    virtual void addHinweisRecord(const IFehlerRecord& record) = 0;
    // A numbered plausibility error of the host's catalogue for one block.
    virtual void addFehlerNummer(const std::string& nutzdatenTicket, int nummer) = 0;
    // A formal finding, field by field in the order of the record's setters.
    virtual void addFormaleMeldung(const std::string& nutzdatenTicket, const std::string& feld,
                                   const std::string& letzterIndex, const std::string& ersterIndex,
                                   const std::string& vordruckZeilennummer, const IndexfeldWerte& indexfeldWerte,
                                   const std::string& usb, const std::string& kennnummer,
                                   const std::string& regelPfad, const std::string& regelId,
                                   const std::string& text) = 0;
    // The generated telephone reference of a block.
    virtual void addTeleNummer(const std::string& teleNummer, const std::string& nutzdatenTicket) = 0;
    // The order key of a new tax return (may be empty).
    virtual void addOrdnungsbegriff(const std::string& ordnungsbegriff, const std::string& nutzdatenTicket) = 0;
    // The caller does not want order keys to be generated.
    virtual bool isOhneOrdnungsbegriff() const = 0;
};

}  // namespace tavo::plugin2::iface
