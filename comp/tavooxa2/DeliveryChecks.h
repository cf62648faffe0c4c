#pragma once

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace tavo::oxa2 {

// Checks of the delivery as a whole and of the data headers.

// The number of blocks of a delivery against the maximum of the processing
// information; with a report number, a delivery over the limit is a numbered
// error of the first block beyond it.
class CheckMaxNumSammeldaten : public IProcessingStep {
public:
    CheckMaxNumSammeldaten(const DataProcessingInfo& info, int meldungsNummer);
    CheckMaxNumSammeldaten(unsigned int maxAnzahl, int meldungsNummer);
    ~CheckMaxNumSammeldaten() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    unsigned int maxAnzahl_;
    int meldungsNummer_;
};

// Unique tickets; in a delivery of several blocks they also go into file
// names and must be fit for them.
class CheckNutzdatenTickets : public IProcessingStep {
public:
    CheckNutzdatenTickets();
    ~CheckNutzdatenTickets() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// That the PDF files of a later print run can be written, before anything is
// processed.
class CheckPrintWriteAccess : public IProcessingStep {
public:
    CheckPrintWriteAccess();
    ~CheckPrintWriteAccess() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// No Zusatz/Info text of a data header may begin with "#!": that prefix marks
// the mapping information the plug-in adds itself.
class CheckNdhZusatzInfo : public INutzdatenProcessingStep {
public:
    CheckNdhZusatzInfo();
    ~CheckNdhZusatzInfo() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

}  // namespace tavo::oxa2
