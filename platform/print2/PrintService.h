#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/print2/Print2Export.h"
#include "platform/tavoapi/IPrintService.h"

namespace tavo::plugin2::iface {
class IPrintDaten;
}

namespace tavo::print2 {

class ObjectFactory;
class TemplateDokument;

// Result codes of a print run.
constexpr int kDruckOk = 0;
// The template cannot be used, or a print class aborted the run.
constexpr int kDruckFehler = 610001001;
// The PDF cannot be made or written.
constexpr int kPdfFehler = 610501004;

struct PRINT2_EXPORT DruckOptionen {
    // The host runs on a client ("swhersteller" configuration) or a server.
    bool server = false;
    // The engine's version as the fixations print it.
    std::string tavoPrintVersion = "2, 3, 0, 0";
};

// What one run printed, for tests and diagnostics: the texts of every page
// in drawing order, page numbers resolved.
struct PRINT2_EXPORT DruckProtokoll {
    std::vector<std::vector<std::string>> seiten;
};

// One block to print.
struct PRINT2_EXPORT DruckAuftrag {
    plugin2::iface::IPrintDaten* daten = nullptr;
    ObjectFactory* factory = nullptr;
    std::string druckvorlage;
    bool vorschau = false;
    // Lay the print out but write no file.
    bool ohnePdfDatei = false;
    DruckOptionen optionen;
    // Filled when given.
    DruckProtokoll* protokoll = nullptr;
    // The template already read from druckvorlage; read anew when null.
    std::shared_ptr<const TemplateDokument> dokument;
};

// Prints one block: reads the template, creates the registered classes by
// name, walks the block's data and writes the PDF to the view's
// getPdfFileName(). A PrintException of a print class ends the run with
// kDruckFehler; other exceptions reach the caller.
PRINT2_EXPORT int druckeNutzdatenblock(const DruckAuftrag& auftrag);

// The host's print interface over the engine: takes preview and the no-file
// switch from the data object's control data.
class PRINT2_EXPORT PrintService final : public plugin2::iface::IPrintService {
public:
    explicit PrintService(DruckOptionen optionen = DruckOptionen());
    ~PrintService() override;
    int print(plugin2::iface::IProcessingData* daten, plugin2::iface::IPrintDaten* printDaten,
              ObjectFactory* factory, const plugin2::iface::ProcessingInfoList& processingInfo,
              const std::string& druckvorlage, bool mehrereNutzdatenbloecke, int reserviert1,
              int reserviert2) override;

private:
    // A host prints many blocks with one template: it is read once and kept
    // while the text stays the same.
    std::shared_ptr<const TemplateDokument> gelesen(const std::string& druckvorlage);

    DruckOptionen optionen_;
    std::mutex mutex_;
    std::string text_;
    std::shared_ptr<const TemplateDokument> dokument_;
};

}  // namespace tavo::print2
