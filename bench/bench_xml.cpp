// Reading a delivery by query against a bare parse of the same bytes: the query reader should cost
// little beyond the parser itself. Run with --benchmark_counters_tabular=true; compare the
// bytes_per_second of Query/N with BareSax2/N. QuerySkippingPayloads/N is the same query with the
// payloads left to the payload reader, as the transfer reading runs it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "platform/xerces/XercesAlias.h"
#include "tests/support/TransferQuery.h"
#include "util/xml/ElementContents.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"
#include "bench/BenchSupport.h"

namespace {

using namespace tavo::util::xml;

std::string block(int number)
{
    std::string payload;
    for (int k = 0; k < 40; ++k) {
        payload += "<E30004" + std::to_string(10 + k) + ">" + std::to_string(1000 * k + number) + ",00</E30004" +
                   std::to_string(10 + k) + ">";
    }
    return "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T-" + std::to_string(number) +
           "</NutzdatenTicket><Empfaenger id=\"F\">9198</Empfaenger><Hersteller><ProduktName>Steuer &amp; Co"
           "</ProduktName><ProduktVersion>1.2</ProduktVersion></Hersteller><DatenLieferant>Anna Mueller"
           "</DatenLieferant><Zusatz><Info>eins</Info><Info>zwei</Info></Zusatz></NutzdatenHeader><Nutzdaten>"
           "<Q71 xmlns=\"urn:q71\" version=\"2023\"><USt2A>" +
           payload + "</USt2A></Q71></Nutzdaten></Nutzdatenblock>\n";
}

std::string delivery(std::size_t size)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Korvel xmlns=\"urn:korvel\" version=\"11\">"
                      "<DatenTeil>\n";
    for (int number = 1; xml.size() < size; ++number) {
        xml += block(number);
    }
    return xml + "</DatenTeil></Korvel>";
}

// 200,000 siblings of distinct names under the document element.
std::string distinctSiblings()
{
    std::string xml = "<r>";
    for (int k = 0; k < 200000; ++k) {
        xml += "<n" + std::to_string(k) + "/>";
    }
    return xml + "</r>";
}

// 100,000 levels: the reader refuses it at its depth limit.
std::string deepNesting()
{
    std::string xml;
    for (int k = 0; k < 100000; ++k) {
        xml += "<e>";
    }
    for (int k = 0; k < 100000; ++k) {
        xml += "</e>";
    }
    return xml;
}

constexpr int kDeep = 3;

const std::string& sample(int which)
{
    static const std::string small = delivery(20 * 1024);
    static const std::string large = delivery(2 * 1024 * 1024);
    static const std::string siblings = distinctSiblings();
    static const std::string deep = deepNesting();
    const std::string* samples[] = {&small, &large, &siblings, &deep};
    return *samples[which];
}

void Query(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string& xml = sample(which);
    const XmlQuery root = which == kDeep ? XmlQuery("//e") : q71support::transferQuery();
    for (auto _ : state) {
        XmlResultSet result;
        queryXml(result, xml.data(), xml.size(), root, "", nullptr, "UTF-8");
        if (result.hasError() != (which == kDeep)) {
            state.SkipWithError(result.getErrorMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.getResultSets(0).size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["bytes"] = static_cast<double>(xml.size());
}

// The envelope query as the transfer reading runs it beside the payload reader: the payloads found
// by the light scan and skipped by the parse.
void QuerySkippingPayloads(benchmark::State& state)
{
    const std::string& xml = sample(static_cast<int>(state.range(0)));
    const XmlQuery root = q71support::transferQuery();
    const std::vector<ContentPathStep> payloads{
        {"Korvel", true}, {"DatenTeil", true}, {"Nutzdatenblock", false}, {"Nutzdaten", false}};
    for (auto _ : state) {
        std::vector<SourceRange> skipped;
        XmlResultSet result;
        if (!findElementContents(xml.data(), xml.size(), payloads, kMaxElementDepth, skipped)) {
            state.SkipWithError("the scan found no payloads");
            break;
        }
        queryXmlSkipping(result, xml.data(), xml.size(), root, skipped, "UTF-8");
        if (result.hasError()) {
            state.SkipWithError(result.getErrorMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.getResultSets(0).size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["bytes"] = static_cast<double>(xml.size());
}

void BareSax2(benchmark::State& state)
{
    q71bench::bareSax2Parse(state, sample(static_cast<int>(state.range(0))));
}

// Argument 0: the 20 KB delivery, 1: the 2 MB delivery, 2: 200,000 distinct siblings, 3: 100,000
// levels (the query reader refuses it at once; a bare parse of it takes seconds, so it has no bare row).
BENCHMARK(Query)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuerySkippingPayloads)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSax2)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

Q71_BENCHMARK_MAIN_WITH_XERCES()
