// The print engine on an arbitrary print template (a host setting may name one) over a small block.
// Properties: the run answers 0, 610001001 (template unusable, or a print class aborted) or 610501004
// (PDF error); no exception leaves it; with the no-file switch no file is written.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintService.h"
#include "print2/FakePrintDaten.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    q71fuzz::initialiseXerces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    testprint::FakePrintDaten daten;
    daten.setze("/A/B/F1", "Wert");
    daten.setze("/A/W/E/F", "zwei", {1, 1, 2, 1});
    daten.setze("/USt2A/Allg/Unternehmen/E3000901", "Muster");
    daten.pdfFileName = "fuzz_print_template_darf_nicht_entstehen.pdf";
    tavo::print2::ObjectFactory factory;
    tavo::print2::DruckAuftrag auftrag;
    auftrag.daten = &daten;
    auftrag.factory = &factory;
    auftrag.druckvorlage.assign(reinterpret_cast<const char*>(data), size);
    auftrag.ohnePdfDatei = true;
    int code = -1;
    try {
        code = tavo::print2::druckeNutzdatenblock(auftrag);
    } catch (const std::exception&) {
        Q71_FUZZ_CHECK(!"an exception left the print run");
    }
    Q71_FUZZ_CHECK(code == 0 || code == tavo::print2::kDruckFehler || code == tavo::print2::kPdfFehler);
    Q71_FUZZ_CHECK(std::fopen(daten.pdfFileName.c_str(), "r") == nullptr);
    return 0;
}
