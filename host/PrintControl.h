#pragma once

#include <memory>
#include <string>

#include "host/ControlData.h"

namespace tavo::host {

// The transmission data of a delivery, as the host takes it from the
// delivery's transfer header: manufacturer id ("HerstellerID"), test marker
// ("Testmerker"), dispatch kind ("Vorgang"; "send-Auth..." is authenticated)
// and transmission time ("EingangsDatum", yyyyMMddHHmmss). Null when the
// delivery has no transfer header.
std::unique_ptr<Uebertragungsdaten> leseUebertragungsdaten(const std::string& lieferung);

// What the caller of a print asked for.
struct DruckWunsch {
    std::string pdfPfad;
    bool vorschau = false;
    bool ohnePdfDatei = false;
};

// Sets the print switches of the control settings: a PDF is wanted at the
// path, with preview and without file as asked.
void setzeDruckwunsch(ControlSettings& settings, const DruckWunsch& wunsch);

}  // namespace tavo::host
