#pragma once

#include <string>

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace tavo::plugin2::iface {
class ILandesDaten;
}

namespace tavo::oxa2 {

// The receiver of a data header against the receiver kind the form accepts:
// 'C' the receiver "CS", 'O' "OP", 'F' a federal tax-office number, 'L' a
// state abbreviation, 'X' no check.
class CheckEmpfaenger : public INutzdatenProcessingStep {
public:
    explicit CheckEmpfaenger(const DataProcessingInfo& info);
    explicit CheckEmpfaenger(char gueltigeEmpfaengerArt);
    ~CheckEmpfaenger() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    // Receiver and id as they are to be tested (already trimmed).
    virtual int check(const std::string& empfaenger, const std::string& empfaengerId,
                      const plugin2::iface::ILandesDaten* landesDaten) const;

private:
    char gueltigeEmpfaengerArt_;
};

}  // namespace tavo::oxa2
