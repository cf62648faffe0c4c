#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tavoapi/IPrintService.h"

namespace tavo::host {

// A print interface for tests: records every call with its arguments and
// answers a configured code per call (0 when none is configured), or throws.
class RecordingPrintService final : public plugin2::iface::IPrintService {
public:
    struct Aufruf {
        plugin2::iface::IProcessingData* daten = nullptr;
        plugin2::iface::IPrintDaten* printDaten = nullptr;
        print2::ObjectFactory* factory = nullptr;
        plugin2::iface::ProcessingInfoList processingInfo;
        std::string druckvorlage;
        bool mehrereNutzdatenbloecke = false;
        int reserviert1 = 0;
        int reserviert2 = 0;
        // What the print data view answered during the call.
        std::string pdfFileName;
        int blockIndex = -1;
        int blockAnzahl = -1;
        std::string ticket;
        // The classes registered in the factory (the factory lives only for
        // the print run).
        std::vector<std::string> klassen;
    };

    RecordingPrintService();
    ~RecordingPrintService() override;

    int print(plugin2::iface::IProcessingData* daten, plugin2::iface::IPrintDaten* printDaten,
              print2::ObjectFactory* factory, const plugin2::iface::ProcessingInfoList& processingInfo,
              const std::string& druckvorlage, bool mehrereNutzdatenbloecke, int reserviert1,
              int reserviert2) override;

    // The answers of the calls in order; calls beyond the list answer 0.
    void setAntworten(std::vector<int> antworten) { antworten_ = std::move(antworten); }
    // The call with this number (from 0) throws std::runtime_error(text).
    void wirfBeiAufruf(int nummer, std::string text);
    const std::vector<Aufruf>& aufrufe() const { return aufrufe_; }

private:
    std::vector<int> antworten_;
    std::vector<Aufruf> aufrufe_;
    int wirfBei_ = -1;
    std::string wirfText_;
};

}  // namespace tavo::host
