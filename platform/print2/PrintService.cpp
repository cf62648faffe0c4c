/*
 * Turns the host's print call into a DruckAuftrag and lets a PrintLauf carry it out. The service
 * keeps the template it read last together with its text, and the mutex guards this pair because
 * print calls may overlap.
 */
#include "platform/print2/PrintService.h"

#include <utility>

#include "platform/print2/engine/PrintLauf.h"
#include "platform/print2/engine/TemplateDokument.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IProcessingData.h"

namespace tavo::print2 {

int druckeNutzdatenblock(const DruckAuftrag& auftrag)
{
    PrintLauf lauf(auftrag);
    return lauf.ausfuehren();
}

std::shared_ptr<const TemplateDokument> PrintService::gelesen(const std::string& druckvorlage)
{
    std::lock_guard<std::mutex> sperre(mutex_);
    if (!dokument_ || text_ != druckvorlage) {
        // The document comes before the text: if reading throws, the old pair stays consistent and
        // the next call tries again.
        dokument_ = std::make_shared<const TemplateDokument>(druckvorlage);
        text_ = druckvorlage;
    }
    // The shared pointer keeps this document alive for its run even if another call replaces the
    // stored one meanwhile.
    return dokument_;
}

PrintService::PrintService(DruckOptionen optionen) : optionen_(std::move(optionen)) {}
PrintService::~PrintService() = default;

int PrintService::print(plugin2::iface::IProcessingData* daten, plugin2::iface::IPrintDaten* printDaten,
                        ObjectFactory* factory, const plugin2::iface::ProcessingInfoList&,
                        const std::string& druckvorlage, bool, int, int)
{
    DruckAuftrag auftrag;
    auftrag.dokument = gelesen(druckvorlage);
    auftrag.daten = printDaten;
    auftrag.factory = factory;
    auftrag.druckvorlage = druckvorlage;
    auftrag.optionen = optionen_;
    // Without data or control data both switches keep their default of false.
    const plugin2::iface::IControlData* steuerung = daten == nullptr ? nullptr : daten->getControlData();
    if (steuerung != nullptr) {
        auftrag.vorschau = steuerung->isVorschau();
        auftrag.ohnePdfDatei = steuerung->isOhnePdfDatei();
    }
    return druckeNutzdatenblock(auftrag);
}

}  // namespace tavo::print2
