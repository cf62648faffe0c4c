#pragma once

#include "comp/tavooxa2/ProcessingStep.h"

namespace tavo::oxa2 {

// The key of the notice retrieval: up to 5 characters a manufacturer code
// that the host's manufacturer information must admit, for the sender as
// well; longer a public key in Base64 that the host's key checker tests.
class CheckSchluesselRueckuebermittlungE : public IErklProcessingStep {
public:
    CheckSchluesselRueckuebermittlungE();
    ~CheckSchluesselRueckuebermittlungE() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

}  // namespace tavo::oxa2
