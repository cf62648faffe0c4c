// The print of the passing example: printData with the embedded template and the engine, one PDF
// written per iteration (100 iterations), beside processData of the same delivery. Compare
// PrintPdf's time per iteration with ProcessData's. PrintVieleVorkommen prints one field that occurs
// thousands of times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>
#include <zlib.h>

#include "comp/tavooxa2/ProcessingInfo.h"
#include "comp/tavooxa2/print/EingebetteteDruckvorlage.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "platform/print2/PrintService.h"
#include "platform/print2/engine/TemplateDokument.h"
#include "platform/xerces/XercesAlias.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace {

const std::string kPdf = "bench_print.pdf";

std::string beispiel()
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const tavo_q71_2023::QYValidator_tavo_q71_2023& validator()
{
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 v;
    return v;
}

std::unique_ptr<tavo::ustq71::UStQ71DataProcessingService> dienst()
{
    return std::make_unique<tavo::ustq71::UStQ71DataProcessingService>(
        &validator(), tavo::oxa2::kDruckvorlageDaten[0], static_cast<int>(tavo::oxa2::kDruckvorlageGroessenGepackt[0]),
        static_cast<int>(tavo::oxa2::kDruckvorlageGroessen[0]), tavo::oxa2::kProcessingInfoList, nullptr);
}

// Control data asking for the PDF at kPdf.
std::unique_ptr<tavo::host::ControlData> druckSteuerung()
{
    tavo::host::ControlSettings settings;
    settings.pdfAusdruck = true;
    settings.pdfPfad = kPdf;
    return std::make_unique<tavo::host::ControlData>(settings);
}

void ProcessData(benchmark::State& state)
{
    const std::string xml = beispiel();
    auto service = dienst();
    tavo::host::LandesDaten land;
    for (auto _ : state) {
        tavo::host::ProcessingData daten(xml, std::make_unique<tavo::host::ControlData>());
        tavo::host::ResultCollector collector;
        service->readData(&daten, &collector);
        benchmark::DoNotOptimize(service->processData(&daten, &land, &collector));
    }
}

void PrintPdf(benchmark::State& state)
{
    const std::string xml = beispiel();
    auto service = dienst();
    tavo::host::ProcessingData daten(xml, druckSteuerung());
    tavo::host::LandesDaten land;
    tavo::host::ResultCollector collector;
    service->readData(&daten, &collector);
    service->processData(&daten, &land, &collector);
    tavo::print2::PrintService druck;
    for (auto _ : state) {
        if (service->printData(&daten, &land, &druck) != 0) {
            state.SkipWithError("the example was not printed");
            break;
        }
    }
    std::ifstream datei(kPdf, std::ios::binary | std::ios::ate);
    state.counters["pdf_bytes"] = static_cast<double>(datei.tellg());
    std::remove(kPdf.c_str());
}

// A delivery whose company name occurs state.range(0) times: the print finds each occurrence in
// the data, so the time per occurrence should stay flat as the count grows.
void PrintVieleVorkommen(benchmark::State& state)
{
    std::string xml = beispiel();
    std::string kopien;
    for (long i = 0; i < state.range(0); ++i) {
        kopien += "<E3000901>x</E3000901>";
    }
    xml.insert(xml.find("<E3000901>"), kopien);
    auto service = dienst();
    tavo::host::ProcessingData daten(xml, druckSteuerung());
    tavo::host::LandesDaten land;
    tavo::host::ResultCollector collector;
    service->readData(&daten, &collector);
    tavo::print2::PrintService druck;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->printData(&daten, &land, &druck));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove(kPdf.c_str());
}

// Reading the embedded template alone, the part of every print that does not depend on the data.
void TemplateLesen(benchmark::State& state)
{
    std::string text(tavo::oxa2::kDruckvorlageGroessen[0], '\0');
    uLongf laenge = text.size();
    uncompress(reinterpret_cast<Bytef*>(text.data()), &laenge, tavo::oxa2::kDruckvorlageDaten[0],
               tavo::oxa2::kDruckvorlageGroessenGepackt[0]);
    for (auto _ : state) {
        tavo::print2::TemplateDokument dokument(text);
        benchmark::DoNotOptimize(dokument.wurzel());
    }
}

}  // namespace

BENCHMARK(TemplateLesen)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProcessData)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrintPdf)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(PrintVieleVorkommen)->Unit(benchmark::kMillisecond)->Arg(2000)->Arg(8000)->Iterations(3);

int main(int argc, char** argv)
{
    tavoxerces::XMLPlatformUtils::Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tavoxerces::XMLPlatformUtils::Terminate();
    return 0;
}
