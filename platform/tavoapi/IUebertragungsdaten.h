#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The transmission data of a call.
class TAVOAPI_EXPORT IUebertragungsdaten {
public:
    virtual ~IUebertragungsdaten();
    virtual std::string getHerstellerId() const = 0;
    virtual std::string getTestmerker() const = 0;
    // Authenticated dispatch.
    virtual bool isAuthentifiziert() const = 0;
    // Transmission time stamp as the host writes it (digits yyyyMMddHHmmss).
    virtual std::string getUebertragungszeitpunkt() const = 0;
    virtual std::string getHashcode() const = 0;
    virtual std::string getVersandart() const = 0;
    // Leading text of the PDF file names.
    virtual std::string getDateinamenPraefix() const = 0;
};

}  // namespace tavo::plugin2::iface
