#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "comp/tavooxa2/KorvelDataProcessingService.h"
#include "korvelrules/engine/IQYValidator.h"

namespace tavo::ustq71 {

struct UStQ71Felder;
class UStQ71ProcessingSteps;

// The data-processing service of the annual VAT return: reads a delivery,
// runs the form's pipeline on it, writes it back and prints it. No exception
// leaves an operation: failures are logged and answered with a code.
class UStQ71DataProcessingService : public oxa2::KorvelDataProcessingService {
public:
    // The validator and the print template stay owned by the caller; the
    // host context is owned from now on.
    UStQ71DataProcessingService(const korvelrules_51_0::IQYValidator* validator, const unsigned char* druckvorlage,
                                int druckvorlageGroesseGepackt, int druckvorlageGroesse,
                                const oxa2::ProcessingInfoList& processingInfo,
                                plugin2::iface::IHostContext* hostContext);
    ~UStQ71DataProcessingService() override;

    int readData(plugin2::iface::IProcessingData* daten, plugin2::iface::IResultCollector* results) override;
    int readDataVariant(plugin2::iface::IProcessingData* daten, plugin2::iface::IResultCollector* results) override;
    int writeData(plugin2::iface::IProcessingData* daten, plugin2::iface::IResultCollector* results,
                  int optionen) override;
    int processData(plugin2::iface::IProcessingData* daten, plugin2::iface::ILandesDaten* landesDaten,
                    plugin2::iface::IResultCollector* results) override;
    int printData(plugin2::iface::IProcessingData* daten, plugin2::iface::ILandesDaten* landesDaten,
                  plugin2::iface::IPrintService* printService) override;

    const korvelrules_51_0::IQYValidator* getValidator() const { return validator_; }
    const unsigned char* getDruckvorlage() const { return druckvorlage_; }
    int getDruckvorlageGroesseGepackt() const { return druckvorlageGroesseGepackt_; }
    int getDruckvorlageGroesse() const { return druckvorlageGroesse_; }

private:
    int doReadData(plugin2::iface::IProcessingData* daten);
    int doWriteData(plugin2::iface::IProcessingData* daten);
    int doProcessData(plugin2::iface::IProcessingData* daten, plugin2::iface::ILandesDaten* landesDaten,
                      plugin2::iface::IResultCollector* results);
    int doPrintData(plugin2::iface::IProcessingData* daten, plugin2::iface::ILandesDaten* landesDaten,
                    plugin2::iface::IPrintService* printService);
    // The fields of every delivery for these metadata; null when they are not the ones
    // resolved on first use or lack one of the fields (then each call looks them up and
    // reports what is missing, as ever).
    const UStQ71Felder* felder(const korvelrules_51_0::IMetaDatenartVZApp& meta) const;

    const korvelrules_51_0::IQYValidator* validator_;
    const unsigned char* druckvorlage_;
    int druckvorlageGroesseGepackt_;
    int druckvorlageGroesse_;
    // Resolved on first use and read by every call after it, on any thread, without a lock.
    mutable std::once_flag felderFlag_;
    mutable std::unique_ptr<const UStQ71Felder> felder_;
    // A pipeline whose call ended, kept for the next call: its steps hold nothing of a
    // delivery, so building them anew each time bought nothing. Owned; a call takes it out
    // and puts it back when done, so that calls on several threads never share one (a call
    // finding the slot empty builds its own).
    std::atomic<UStQ71ProcessingSteps*> freiePipeline_{nullptr};
};

}  // namespace tavo::ustq71
