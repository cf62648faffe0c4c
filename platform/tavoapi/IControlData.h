#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

class ITransferHeader;
class IUebertragungsdaten;

// The control data of a processing call: what the caller asked for.
class TAVOAPI_EXPORT IControlData {
public:
    virtual ~IControlData();
    // The header of the delivery being sent; owned by the control data.
    virtual ITransferHeader* getTransferHeader() = 0;
    // Owned by the control data; null when hasUebertragungsdaten is false.
    virtual const IUebertragungsdaten* getUebertragungsdaten() const = 0;
    virtual bool hasUebertragungsdaten() const = 0;
    // The plausibility check was asked for.
    virtual bool isPlausibilisierung() const = 0;
    // Hint rules were chosen.
    virtual bool isHinweisregelnGewaehlt() const = 0;
    virtual bool isTestfall() const = 0;
    // A PDF print-out is wanted.
    virtual bool isPdfAusdruck() const = 0;
    // Folder or file of the PDF print-out.
    virtual std::string getPdfPfad() const = 0;
    // The print-out is made without writing a PDF file.
    virtual bool isOhnePdfDatei() const = 0;
    virtual bool isVorschau() const = 0;
    virtual std::string getFusstext() const = 0;
    // The document type is left off the print-out.
    virtual bool isOhneDokumenttyp() const = 0;
};

// Control data of newer hosts, with the processing flags.
class TAVOAPI_EXPORT IControlData2 : public IControlData {
public:
    ~IControlData2() override;
    // The processing flag "TAVO_VALIDIERE_OHNE_FREIGABEDATUM" is set.
    virtual bool isValidiereOhneFreigabedatum() const = 0;
};

}  // namespace tavo::plugin2::iface
