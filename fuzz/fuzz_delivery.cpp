// Arbitrary bytes as a delivery through the data-processing service (readData,
// processData, writeData) with the reference host's objects and the form's
// validator. Properties: no exception leaves the service; read answers 0 or
// one of its reading codes; process and write answer 610001017 after a failed
// read; after a successful read, write answers 0, or 610001032 when processing
// did not pass (a payload may carry fields the form does not model, which the
// formal check reports and the payload writer refuses); what was written reads
// again; the same delivery processed a second time through the service (which keeps its
// pipeline) answers the same code and findings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "comp/tavooxa2/ProcessingInfo.h"
#include "fuzz/FuzzSupport.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace {

const tavo_q71_2023::QYValidator_tavo_q71_2023& validator()
{
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 instance;
    return instance;
}

bool isReadCode(int code)
{
    static const std::set<int> codes = {0, 610001001, 610301001, 610301006, 610301109, 610301252};
    return codes.count(code) > 0;
}

bool isProcessResult(int code)
{
    // Results, and the failure codes the pipeline's steps answer.
    static const std::set<int> codes = {0,         610001001, 610001002, 610001003, 610001017, 610001032,
                                        610001038, 610001048, 610001528, 610001865, 610001869, 610301006,
                                        610301106, 610301107, 610301110, 610301115, 610301170, 610301171,
                                        610301172, 610301173, 610301174, 610301175, 610301176, 610301200};
    return codes.count(code) > 0;
}

int read(tavo::ustq71::UStQ71DataProcessingService& service, tavo::host::ProcessingData& daten)
{
    return service.readData(&daten, nullptr);
}

}  // namespace

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavo::ustq71::UStQ71DataProcessingService service(&validator(), nullptr, 0, 0, tavo::oxa2::kProcessingInfoList,
                                                      nullptr);
    tavo::host::ProcessingData daten(std::string(reinterpret_cast<const char*>(data), size),
                                     std::make_unique<tavo::host::ControlData>());
    tavo::host::LandesDaten land;
    tavo::host::ResultCollector collector;
    const int gelesen = read(service, daten);
    Q71_FUZZ_CHECK(isReadCode(gelesen));
    const int verarbeitet = service.processData(&daten, &land, &collector);
    const int geschrieben = service.writeData(&daten, &collector, 0);
    if (gelesen != 0) {
        Q71_FUZZ_CHECK(verarbeitet == 610001017);
        Q71_FUZZ_CHECK(geschrieben == 610001017);
        return 0;
    }
    Q71_FUZZ_CHECK(isProcessResult(verarbeitet));
    // The service keeps its pipeline for the next call: the same delivery again gives the same
    // code and findings.
    {
        tavo::host::ProcessingData nochmal(std::string(reinterpret_cast<const char*>(data), size),
                                           std::make_unique<tavo::host::ControlData>());
        tavo::host::ResultCollector zweite;
        Q71_FUZZ_CHECK(read(service, nochmal) == 0);
        Q71_FUZZ_CHECK(service.processData(&nochmal, &land, &zweite) == verarbeitet);
        Q71_FUZZ_CHECK(zweite.findings().size() == collector.findings().size());
        Q71_FUZZ_CHECK(zweite.numberedErrors().size() == collector.numberedErrors().size());
    }
    // A check that stops the pipeline leaves the payload unvalidated, so write may refuse after any
    // code but success.
    Q71_FUZZ_CHECK(geschrieben == 0 || (geschrieben == 610001032 && verarbeitet != 0));
    if (geschrieben != 0) {
        return 0;
    }
    tavo::host::ProcessingData wieder(daten.rewrittenDelivery(), std::make_unique<tavo::host::ControlData>());
    Q71_FUZZ_CHECK(read(service, wieder) == 0);
    return 0;
}
