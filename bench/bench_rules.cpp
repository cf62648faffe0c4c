// Cost of the rule phase of one validation against a bare SAX2 parse of the payload's
// bytes. Each iteration checks the declaration once without rules and once with all
// rules (the difference is the rule phase) and parses the payload once; the counters give
// the average of each part in microseconds and the ratios, all from the same run.
// Declarations: typical (about 150 values), maximal (every field, FV at 99
// entrepreneurs) and error-heavy (the typical fields with values at fault).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "BenchSupport.h"
#include "ValidatorBenchSupport.h"
#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "tests/support/RegelphaseErklaerung.h"

using namespace korvelrules_51_0;

namespace {

using q71test::Art;
using q71test::erklaerung;

double mikro(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void regelphase(benchmark::State& state, const std::string& payload)
{
    const tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    DatenImpl daten;
    q71bench::liesNutzdaten(validator, payload, daten);
    ValidierungsModus ohneRegeln;
    ohneRegeln.regelart = ValidierungsModus::kKeineRegeln;
    ValidierungsModus alle;
    alle.regelart = ValidierungsModus::kAlleRegeln;
    LoggerImpl logger;  // every level off
    tavoxerces::DefaultHandler handler;
    std::chrono::steady_clock::duration formal{}, gesamt{}, sax{};
    int befunde = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        q71bench::Zaehler ohne;
        validator.checkAll(&daten, {}, &ohne, &ohneRegeln, &logger);
        const auto t1 = std::chrono::steady_clock::now();
        q71bench::Zaehler mit;
        validator.checkAll(&daten, {}, &mit, &alle, &logger);
        const auto t2 = std::chrono::steady_clock::now();
        {
            const std::unique_ptr<tavoxerces::SAX2XMLReader> parser(tavoxerces::XMLReaderFactory::createXMLReader());
            parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreNameSpaces, true);
            parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreValidation, false);
            parser->setContentHandler(&handler);
            parser->setErrorHandler(&handler);
            tavoxerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(payload.data()), payload.size(),
                                                 "bench", false);
            parser->parse(source);
        }
        const auto t3 = std::chrono::steady_clock::now();
        formal += t1 - t0;
        gesamt += t2 - t1;
        sax += t3 - t2;
        befunde = mit.n;
        benchmark::DoNotOptimize(befunde);
    }
    const double n = static_cast<double>(state.iterations());
    const double regeln = mikro(gesamt - formal);
    state.counters["checkAll_us"] = mikro(gesamt) / n;
    state.counters["Regelphase_us"] = regeln / n;
    state.counters["Anteil_Regelphase"] = regeln / mikro(gesamt);
    state.counters["SAX2_us"] = mikro(sax) / n;
    state.counters["Regelphase_je_SAX2"] = regeln / mikro(sax);
    state.counters["Werte"] = static_cast<double>(daten.getWerte().size());
    state.counters["Befunde"] = befunde;
    state.counters["Bytes"] = static_cast<double>(payload.size());
}

void BM_Regelphase_Typisch(benchmark::State& state)
{
    regelphase(state, erklaerung(Art::Typisch, 12));
}
BENCHMARK(BM_Regelphase_Typisch);

void BM_Regelphase_Maximal(benchmark::State& state)
{
    regelphase(state, erklaerung(Art::Maximal, 99));
}
BENCHMARK(BM_Regelphase_Maximal);

void BM_Regelphase_Fehlerreich(benchmark::State& state)
{
    regelphase(state, erklaerung(Art::Fehlerhaft, 12));
}
BENCHMARK(BM_Regelphase_Fehlerreich);

}  // namespace

Q71_BENCHMARK_MAIN_WITH_XERCES()
