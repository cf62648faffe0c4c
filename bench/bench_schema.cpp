// The host's schema validation of a delivery against the plug-in's schemas, beside a bare parse
// of the same bytes without validation. Run with --benchmark_counters_tabular=true and compare
// the bytes_per_second of Validate/N with BareParse/N; LoadSchemas is the one-time cost of
// inflating and compiling the schemas.
#include <benchmark/benchmark.h>

#include <string>

#include <xercesc/util/PlatformUtils.hpp>

#include "host/SchemaValidator.h"
#include "platform/xerces/XercesAlias.h"
#include "tests/support/FormSchemas.h"
#include "bench/BenchSupport.h"

namespace {

using tavo::host::SchemaValidator;

// The amounts agree with each other: 47500,00 + 840,00 - 1200,50 = 47139,50. The literal is split
// after \x9F because the following "e" is a hex digit and would otherwise be read as part of the
// escape; \xC3\x9F is the UTF-8 form of the sharp s.
const char* const kPayload =
    "<Q71 xmlns=\"http://www.example.invalid/korvel/korvelerklaerung/ust/q71/v2023\" version=\"2023\"><USt2A>"
    "<Allg><Unternehmen><E3000901>Muster Elektro GmbH</E3000901><Adr><E3001101>Lindenstra\xC3\x9F" "e</E3001101>"
    "<E3001203>12</E3001203></Adr></Unternehmen><Best_Art><E3002203>1</E3002203></Best_Art></Allg>"
    "<Umsaetze><Tabelle><Ums_allg><E3003303>250000</E3003303><E3003304>47500,00</E3003304></Ums_allg>"
    "<Ums_erm><E3004401>12000</E3004401><E3004402>840,00</E3004402></Ums_erm></Tabelle></Umsaetze>"
    "<Abz_VoSt><Tabelle><E3006201>1200,50</E3006201></Tabelle></Abz_VoSt>"
    "<Berech_USt><Tabelle><E3009201>47139,50</E3009201><Verbl_USt><E3011101>47139,50</E3011101></Verbl_USt></Tabelle>"
    "</Berech_USt>"
    "</USt2A><FV><Aufst_aller_vertr_Unt><Einz><E3300201>Alpha AG</E3300201><E3300204>1000</E3300204></Einz>"
    "<Einz><E3300201>Beta KG</E3300201><E3300204>20</E3300204></Einz></Aufst_aller_vertr_Unt></FV>"
    "<Vorsatz><Unterfallart>50</Unterfallart><Vorgang>01</Vorgang><StNr>2893008150815</StNr>"
    "<Zeitraum>2023</Zeitraum><AbsName>Muster Elektro GmbH</AbsName><OrdNrArt>S</OrdNrArt></Vorsatz></Q71>";

// Wraps the payload in a delivery with the given number of blocks. The blocks differ just in their
// ticket, T-1, T-2 and so on, so the size grows almost linearly with the count.
std::string delivery(int bloecke)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\" version=\"11\">"
                      "<TransferHeader version=\"11\"><Verfahren>KorvelErklaerung</Verfahren></TransferHeader>"
                      "<DatenTeil>";
    for (int n = 1; n <= bloecke; ++n) {
        xml += "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T-" + std::to_string(n) +
               "</NutzdatenTicket><Empfaenger id=\"F\">2893</Empfaenger></NutzdatenHeader><Nutzdaten>" + kPayload +
               "</Nutzdaten></Nutzdatenblock>";
    }
    return xml + "</DatenTeil></Korvel>";
}

// Both deliveries are built at the first call and kept. Any argument other than 1 gets the
// 50-block text, so a further size needs its own branch here as well as an Arg at the
// registration.
const std::string& sample(int bloecke)
{
    static const std::string one = delivery(1);
    static const std::string fifty = delivery(50);
    return bloecke == 1 ? one : fifty;
}

void LoadSchemas(benchmark::State& state)
{
    for (auto _ : state) {
        // A new validator per iteration, so no schema loaded by the previous one is reused.
        SchemaValidator validator(tavo::testing::formSchemaResolver());
        validator.load();
        benchmark::DoNotOptimize(validator.resolvedSchemas().size());
    }
}

void Validate(benchmark::State& state)
{
    const std::string& xml = sample(static_cast<int>(state.range(0)));
    SchemaValidator validator(tavo::testing::formSchemaResolver());
    // Loading happens before the loop, so the figures show validation alone.
    validator.load();
    for (auto _ : state) {
        const auto findings = validator.validate(xml);
        // The sample is meant to be valid. A finding fails the benchmark with its own text, and
        // the loop has to be left explicitly.
        if (!findings.empty()) {
            state.SkipWithError(findings.front().c_str());
            break;
        }
    }
    // Total bytes over all iterations, from which the library derives bytes_per_second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["bytes"] = static_cast<double>(xml.size());
}

void BareParse(benchmark::State& state)
{
    q71bench::bareSax2Parse(state, sample(static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(LoadSchemas)->Unit(benchmark::kMillisecond);
// The argument is the number of blocks, read back through state.range(0). Both benchmarks need the
// same arguments so that their rows can be compared pair by pair.
BENCHMARK(Validate)->Arg(1)->Arg(50);
BENCHMARK(BareParse)->Arg(1)->Arg(50);

// Xerces has to be initialised before its first parser is created, hence this main instead of the
// plain BENCHMARK_MAIN.
Q71_BENCHMARK_MAIN_WITH_XERCES()
