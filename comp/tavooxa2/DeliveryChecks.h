#pragma once

#include <string>

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace tavo::oxa2 {

// Checks of the delivery as a whole and of the data headers.

// The number of blocks of a delivery against the maximum.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckMaxNumSammeldaten : public IProcessingStep {
public:
    CheckMaxNumSammeldaten(const DataProcessingInfo& info, int meldungsNummer);
    ~CheckMaxNumSammeldaten() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    [[maybe_unused]] unsigned int maxAnzahl_;
    [[maybe_unused]] int meldungsNummer_;
};

// Unique, file-name-safe tickets.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckNutzdatenTickets : public IProcessingStep {
public:
    CheckNutzdatenTickets();
    ~CheckNutzdatenTickets() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// That the PDF files of a later print run can be written.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckPrintWriteAccess : public IProcessingStep {
public:
    CheckPrintWriteAccess();
    ~CheckPrintWriteAccess() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// The Zusatz/Info texts of a data header.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckNdhZusatzInfo : public INutzdatenProcessingStep {
public:
    CheckNdhZusatzInfo();
    ~CheckNdhZusatzInfo() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

}  // namespace tavo::oxa2
