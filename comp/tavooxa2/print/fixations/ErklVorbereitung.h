#pragma once

#include <string>
#include <vector>

#include "platform/print2/FormatFixationExternalClass.h"

namespace tavo::plugin2::iface {
class IControlData;
class IPrintDaten;
}  // namespace tavo::plugin2::iface

namespace tavo::oxa2 {
class OXAErklDaten;
}

namespace tavo::print2 {

// The fixation of a tax declaration in general: runs the base fixation and
// exports the declaration's header data (tax-office name, taxpayer names,
// sub-case, issue date, signature block, tax number or reference, telephone
// reference, procedure, period, the cooperation's telephone number,
// copyright, output file name). Not registered with the engine.
class ErklVorbereitung : public FormatFixationExternalClass {
public:
    ErklVorbereitung();
    ~ErklVorbereitung() override;

    void prepare(FormatState* state, std::vector<std::string> names, const SimplyTypedMap& classVariables,
                 SimplyTypedMap& exportVariables) override;
    void finish(FormatState* state) override;

    bool getFeldwert(FormatState* state, const std::string& key, std::string& wert);
    void exportSteuernummerOderOrdnungsbegriff(const DataSetServiceTAVODataImpl& service,
                                               const plugin2::iface::IPrintDaten& daten,
                                               const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables);
    // "2023" gives the short form "23".
    void exportVeranlagungszeitraumKurzform(const std::string& zeitraum, SimplyTypedMap& exportVariables);
    void exportMitwirkungTelefon(const DataSetServiceTAVODataImpl& service, const SimplyTypedMap& classVariables,
                                 SimplyTypedMap& exportVariables);
    void exportAusgabedatei(const plugin2::iface::IControlData* controlData, const oxa2::OXAErklDaten& erklaerung,
                            SimplyTypedMap& exportVariables);
};

}  // namespace tavo::print2
