#pragma once
// Deliveries, blocks and host objects for the tests of single processing steps.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"

namespace tavo::oxa2::testing {

// A delivery whose blocks carry the given tickets; each block may be shaped further.
inline std::unique_ptr<host::ProcessingData> lieferung(const std::vector<std::string>& tickets,
                                                       host::ControlSettings settings = host::ControlSettings())
{
    auto daten = std::make_unique<host::ProcessingData>("", std::make_unique<host::ControlData>(settings));
    auto liste = std::make_unique<OXANutzdatenListe>();
    for (const std::string& ticket : tickets) {
        auto block = std::make_unique<OXAEErklDaten>();
        block->setNutzdatenTicket(ticket);
        liste->add(std::move(block));
    }
    daten->setNutzdaten(liste.release());
    return daten;
}

inline OXAEErklDaten& block(host::ProcessingData& daten, std::size_t i)
{
    return dynamic_cast<OXAEErklDaten&>(dynamic_cast<OXANutzdatenListe*>(daten.getNutzdaten())->at(i));
}

// The host objects one step call sees, with the log kept for inspection.
struct StepHost {
    host::HostLogger logger;
    host::ScopedLogging logging{&logger, nullptr};
    host::LandesDaten land;
    host::ResultCollector collector;
    ProcessingContext context{nullptr, &land};

    bool logged(int level, const std::string& text) const
    {
        const std::vector<std::string> lines = logger.lines();
        return std::find(lines.begin(), lines.end(), std::to_string(level) + " " + text) != lines.end();
    }
    std::vector<int> nummern() const
    {
        std::vector<int> n;
        for (const auto& e : collector.numberedErrors()) {
            n.push_back(e.nummer);
        }
        return n;
    }
};

}  // namespace tavo::oxa2::testing
