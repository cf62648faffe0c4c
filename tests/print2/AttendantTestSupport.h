#pragma once

// A print run's stores and data set service as the attendants see them,
// without the engine: the test opens the levels and calls the attendants.

#include <algorithm>
#include <string>
#include <vector>

#include "host/HostLogger.h"
#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "print2/FakePrintDaten.h"

namespace testprint {

using Ebene = tavo::print2::FormatStateVariables::Ebene;

struct Lauf {
    testprint::FakePrintDaten daten;
    tavo::print2::FormatState state;
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging{&logger, nullptr};

    explicit Lauf(bool mitService = true)
    {
        if (mitService) {
            state.setService(tavo::print2::DataSetServiceTAVODataImpl::getDataSetServiceName(),
                             new tavo::print2::DataSetServiceTAVODataImpl(&daten));
        }
        state.pushLevel(Ebene::Lauf);
    }
    tavo::print2::FormatStateVariables& lokal() const { return *state.getLocalVariables(); }
    std::string text(const std::string& name) const
    {
        std::string wert = "<fehlt>";
        lokal().getStringVariable(name, wert);
        return wert;
    }
    int zahl(const std::string& name, int sonst = -99) const
    {
        lokal().getIntVariable(name, sonst);
        return sonst;
    }
};

// A field of the data item kind, as the engine builds it for the view.
inline tavo::print2::BaseIntrusivePtr<tavo::print2::DataItemDataField> datenfeld(
    const FakePrintDaten& daten, const std::string& pfad, const std::string& wert, std::vector<long> indices = {})
{
    if (indices.empty()) {
        indices.assign(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1);
    }
    const FakeIdentifier id(pfad, indices, -2);
    return tavo::print2::makeDataItemDataField(daten, id, wert, -1);
}

}  // namespace testprint
