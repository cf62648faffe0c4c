// The field-level print classes: money amounts through their formatter, and a block text with
// 100,000 index variables filled by the block-variable attendant (one pass over the text).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/print/BlockVariableAttendant.h"
#include "comp/tavooxa2/print/FormatterRegistry.h"
#include "comp/tavooxa2/print/PrintDaten.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"

namespace {

using namespace tavo::print2;

void GeldbetraegeFormatieren(benchmark::State& state)
{
    // The vector holds a counted reference to every field, so the raw pointers from f.get() stay
    // valid through the timed loop.
    std::vector<BaseIntrusivePtr<DataField>> felder;
    for (int i = 0; i < 1000; ++i) {
        DataFieldWerte w;
        // The amounts are digit strings spread over many lengths: i = 0 gives "0", i = 1 gives
        // "8022047" and i = 999 gives "8014024953", which no longer fits in 32 bits.
        w.wert = std::to_string(i * 7919L * 1013L);
        w.nachkommastellen = 2;
        felder.emplace_back(new DataField(w));
    }
    FormatState fs;
    // The lookup by name stands before the loop, so the timing covers the context and the format
    // call but not the registry.
    const auto& formatter =
        businesslogic::formatter::FormatterRegistry::getInstance().getFormatter("GeldBetragMitCent");
    for (auto _ : state) {
        for (const auto& f : felder) {
            std::string kennzahl;
            const businesslogic::formatter::FieldContext context(f.get(), &fs, "2023", nullptr);
            benchmark::DoNotOptimize(formatter.format(context, &kennzahl));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(felder.size()));
}

void BlocktextMitVielenVariablen(benchmark::State& state)
{
    // Google Benchmark may call this function several times to settle the iteration count; as a
    // static, the validator is built just once.
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    // block and daten are handed on by address, so they are declared before fs and outlive it.
    tavo::oxa2::OXAErklDaten block;
    tavo::oxa2::PrintDaten daten(&block, 0, 1, &validator, nullptr, "", nullptr);
    FormatState fs;
    fs.setService(DataSetServiceTAVODataImpl::getDataSetServiceName(), new DataSetServiceTAVODataImpl(&daten));
    FormatStateVariables& feld = fs.pushLevel(FormatStateVariables::Ebene::Feld);
    feld.setStringVariable("feld.kennung", "/FV/Aufst_aller_vertr_Unt/Einz/E3300201");
    feld.setIntVariable("feld.index.2", 7);
    std::string text;
    // One repetition is 47 bytes long, so the text comes to 4,700,000 bytes with 100,000
    // placeholders.
    for (int i = 0; i < 100000; ++i) {
        text += "$#/FV/Aufst_aller_vertr_Unt/Einz$. Unternehmer ";
    }
    BlockVariableAttendant attendant;
    for (auto _ : state) {
        // A new context per pass starts again from the unfilled text, whatever the previous pass
        // did to its own. It has to be registered before beginFeld runs.
        BaseIntrusivePtr<FormatContext> kontext(new FormatContext(1));
        kontext->setStringVariable("block.text", text);
        attendant.addFormatContext(&fs, kontext);
        attendant.beginFeld(&fs, nullptr, nullptr);
        benchmark::DoNotOptimize(kontext.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(GeldbetraegeFormatieren)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlocktextMitVielenVariablen)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
