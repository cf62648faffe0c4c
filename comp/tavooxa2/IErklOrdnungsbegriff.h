#pragma once

#include <string>

namespace tavo::plugin2::iface {
class IControlData;
}

namespace tavo::oxa2 {

class OXAErklDaten;
class ProcessingContext;

// Builds the order key ("Ordnungsbegriff") of a new tax return of one form.
class IErklOrdnungsbegriff {
public:
    virtual ~IErklOrdnungsbegriff();
    // The key, or the empty text when a part of it is missing.
    virtual std::string createOrdnungsbegriff(plugin2::iface::IControlData* control, const OXAErklDaten& erklaerung,
                                              ProcessingContext* context) const = 0;
};

}  // namespace tavo::oxa2
