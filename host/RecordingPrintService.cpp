/*
 * Stands in for a print service and keeps a record of each call. Values are read from the print
 * data and the factory while the call runs, since the stored pointers may not outlive it. The
 * call's position in the record then decides whether it throws or which configured answer it
 * returns.
 */
#include "host/RecordingPrintService.h"

#include <utility>

#include "platform/print2/ObjectFactory.h"
#include "platform/tavoapi/INutzdaten.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::host {

RecordingPrintService::RecordingPrintService() = default;
RecordingPrintService::~RecordingPrintService() = default;

// Replaces an earlier setting, so one call number at most throws. The initial -1 matches no call.
void RecordingPrintService::wirfBeiAufruf(int nummer, std::string text)
{
    wirfBei_ = nummer;
    wirfText_ = std::move(text);
}

int RecordingPrintService::print(plugin2::iface::IProcessingData* daten, plugin2::iface::IPrintDaten* printDaten,
                                 print2::ObjectFactory* factory,
                                 const plugin2::iface::ProcessingInfoList& processingInfo,
                                 const std::string& druckvorlage, bool mehrereNutzdatenbloecke, int reserviert1,
                                 int reserviert2)
{
    Aufruf aufruf;
    aufruf.daten = daten;
    aufruf.printDaten = printDaten;
    aufruf.factory = factory;
    // A null factory or null print data is accepted; the fields concerned keep their defaults,
    // such as -1 for the block index.
    if (factory != nullptr) {
        aufruf.klassen = factory->getNames();
    }
    aufruf.processingInfo = processingInfo;
    aufruf.druckvorlage = druckvorlage;
    aufruf.mehrereNutzdatenbloecke = mehrereNutzdatenbloecke;
    aufruf.reserviert1 = reserviert1;
    aufruf.reserviert2 = reserviert2;
    if (printDaten != nullptr) {
        aufruf.pdfFileName = printDaten->getPdfFileName();
        aufruf.blockIndex = printDaten->getNutzdatenblockIndex();
        aufruf.blockAnzahl = printDaten->getNutzdatenblockAnzahl();
        if (const plugin2::iface::INutzdatenblock* block = printDaten->getNutzdatenblock()) {
            aufruf.ticket = block->getNutzdatenTicket();
        }
    }
    // Taken before the append, so the first call has number 0.
    const auto nummer = aufrufe_.size();
    // Recording comes before the throw, so a call that fails is still found in aufrufe().
    aufrufe_.push_back(std::move(aufruf));
    if (static_cast<int>(nummer) == wirfBei_) {
        throw std::runtime_error(wirfText_);
    }
    return nummer < antworten_.size() ? antworten_[nummer] : 0;
}

}  // namespace tavo::host
