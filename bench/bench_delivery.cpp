// One delivery through the data-processing service (readData, processData,
// writeData) against a bare Xerces SAX2 parse of the same bytes, for a
// one-block and a 50-block delivery, writeData alone, and 8 deliveries on 8
// threads against one thread. Run with --benchmark_counters_tabular=true: the goal is
// Delivery/1 within 2.5 times BareSax2/1, and Threads:8 at least 6 times the
// items per second of Threads:1.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "comp/tavooxa2/ProcessingInfo.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "platform/xerces/XercesAlias.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace {

namespace mr = korvelrules_51_0;

std::string example()
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example with its block repeated, each copy with a ticket of its own.
std::string delivery(int bloecke)
{
    const std::string xml = example();
    const std::size_t start = xml.find("<Nutzdatenblock>");
    const std::size_t ende = xml.find("</DatenTeil>");
    const std::string block = xml.substr(start, ende - start);
    std::string teil;
    for (int i = 0; i < bloecke; ++i) {
        std::string kopie = block;
        const std::string ticket = "USt2023-0001";
        kopie.replace(kopie.find(ticket), ticket.size(), "USt2023-" + std::to_string(1000 + i));
        teil += kopie;
    }
    return xml.substr(0, start) + teil + xml.substr(ende);
}

const std::string& sample(int bloecke)
{
    static const std::string eins = delivery(1);
    static const std::string fuenfzig = delivery(50);
    return bloecke == 1 ? eins : fuenfzig;
}

// The form's validator; while its metadata are not yet handed out, the
// form's metadata with a run that checks nothing stand in, so that reading
// and writing are measured all the same.
class BenchValidator : public mr::IQYValidator {
public:
    void checkAll(mr::IDaten* daten, const mr::ApplikationsBedingungen& b, mr::IErgebnis* e,
                  const mr::ValidierungsModus* m, mr::ILogger* l) const override
    {
        if (formular_.getMeta() != nullptr) {
            formular_.checkAll(daten, b, e, m, l);
        }
    }
    const mr::IMetaDatenartVZApp* getMeta() const override
    {
        return formular_.getMeta() != nullptr ? formular_.getMeta() : &tavo_q71_2023::getMetaInstanz();
    }
    boost::any getProperty(const std::string& key) const override { return formular_.getProperty(key); }

private:
    tavo_q71_2023::QYValidator_tavo_q71_2023 formular_;
};

const BenchValidator& validator()
{
    static const BenchValidator instance;
    return instance;
}

bool runDelivery(tavo::ustq71::UStQ71DataProcessingService& service, const std::string& xml)
{
    tavo::host::ProcessingData daten(xml, std::make_unique<tavo::host::ControlData>());
    tavo::host::LandesDaten land;
    tavo::host::ResultCollector collector;
    const int read = service.readData(&daten, &collector);
    const int process = service.processData(&daten, &land, &collector);
    const int write = service.writeData(&daten, &collector, 0);
    benchmark::DoNotOptimize(daten.writtenXml().size());
    return read == 0 && (process == 0 || process == 610001002 || process == 610001003) && write == 0;
}

// The form's processing information; the form takes one block per delivery, so the
// many-block delivery is measured with as many allowed.
tavo::oxa2::ProcessingInfoList processingInfo(int bloecke)
{
    tavo::oxa2::ProcessingInfoList info = tavo::oxa2::kProcessingInfoList;
    if (bloecke > 1) {
        info.emplace_back("allowMultipleData", std::to_string(bloecke));
    }
    return info;
}

// The time per block of the delivery, beside the time per delivery.
void zaehleJeBlock(benchmark::State& state, int bloecke)
{
    state.counters["us_per_block"] = benchmark::Counter(static_cast<double>(state.iterations() * bloecke),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Delivery(benchmark::State& state)
{
    const int bloecke = static_cast<int>(state.range(0));
    const std::string& xml = sample(bloecke);
    const tavo::oxa2::ProcessingInfoList info = processingInfo(bloecke);
    tavo::ustq71::UStQ71DataProcessingService service(&validator(), nullptr, 0, 0, info, nullptr);
    for (auto _ : state) {
        if (!runDelivery(service, xml)) {
            state.SkipWithError("the delivery was not processed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    zaehleJeBlock(state, bloecke);
}

// writeData alone, on a delivery read and processed once: the payload writer and the
// transfer envelope of its blocks.
void WriteData(benchmark::State& state)
{
    const int bloecke = static_cast<int>(state.range(0));
    const std::string& xml = sample(bloecke);
    tavo::ustq71::UStQ71DataProcessingService service(&validator(), nullptr, 0, 0, processingInfo(bloecke), nullptr);
    tavo::host::ProcessingData daten(xml, std::make_unique<tavo::host::ControlData>());
    tavo::host::LandesDaten land;
    tavo::host::ResultCollector collector;
    const int process = service.readData(&daten, &collector) == 0 ? service.processData(&daten, &land, &collector) : -1;
    if (process != 0 && process != 610001002 && process != 610001003) {
        state.SkipWithError("the delivery was not processed");
        return;
    }
    for (auto _ : state) {
        if (service.writeData(&daten, &collector, 0) != 0) {
            state.SkipWithError("the delivery was not written");
            break;
        }
        benchmark::DoNotOptimize(daten.writtenXml().size());
    }
    zaehleJeBlock(state, bloecke);
}

// readData alone: the transfer envelope and the payload of every block.
void ReadData(benchmark::State& state)
{
    const int bloecke = static_cast<int>(state.range(0));
    const std::string& xml = sample(bloecke);
    tavo::ustq71::UStQ71DataProcessingService service(&validator(), nullptr, 0, 0, processingInfo(bloecke), nullptr);
    for (auto _ : state) {
        tavo::host::ProcessingData daten(xml, std::make_unique<tavo::host::ControlData>());
        tavo::host::ResultCollector collector;
        if (service.readData(&daten, &collector) != 0) {
            state.SkipWithError("the delivery was not read");
            break;
        }
    }
    zaehleJeBlock(state, bloecke);
}

void BareSax2(benchmark::State& state)
{
    const int bloecke = static_cast<int>(state.range(0));
    const std::string& xml = sample(bloecke);
    tavoxerces::DefaultHandler handler;
    for (auto _ : state) {
        std::unique_ptr<tavoxerces::SAX2XMLReader> parser(tavoxerces::XMLReaderFactory::createXMLReader());
        parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreNameSpaces, true);
        parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreValidation, false);
        parser->setContentHandler(&handler);
        parser->setErrorHandler(&handler);
        tavoxerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                             "delivery", false);
        parser->parse(source);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    zaehleJeBlock(state, bloecke);
}

// Each thread processes one-block deliveries with a service of its own; the
// validator and the form's metadata are shared.
void DeliveryThroughput(benchmark::State& state)
{
    const std::string& xml = sample(1);
    tavo::ustq71::UStQ71DataProcessingService service(&validator(), nullptr, 0, 0, tavo::oxa2::kProcessingInfoList,
                                                      nullptr);
    for (auto _ : state) {
        if (!runDelivery(service, xml)) {
            state.SkipWithError("the delivery was not processed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Delivery)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteData)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadData)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSax2)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeliveryThroughput)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The host initialises the parser before it calls the plug-in; here the benchmark is the host.
    tavoxerces::XMLPlatformUtils::Initialize();
    // Build the shared metadata before any thread starts measuring.
    validator().getMeta();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tavoxerces::XMLPlatformUtils::Terminate();
    return 0;
}
