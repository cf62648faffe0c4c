// Cost of one validation run over a declaration of 150 values: the whole execute with
// an empty rule set, the formal phase alone (formal-check mode 0), and the rule phase
// (rule context and rule-set calls) alone. The form is built here from tables in the
// shape of the generated ones: money amounts, a list repeated 20 times, texts and dates.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/BenchFormular.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MainValidatorController.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/TrieNode.h"
#include "korvelrules/runtime/ValidationCommand.h"

using namespace korvelrules_51_0;

namespace {

// The fields store pointers to these definitions, which therefore need to live as long as the
// shared form.
const FormatDefZahl kBetrag{{}, true, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefString kText{{}, 1, 70, 1, 70, "", "", false, false};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", false, 0};

const MetaAppDef kApp{"51.0.0", ',', "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                      "urn:q71", "1", "urn:anhaenge", true, nullptr, 0};
// The null path in the last row ends the table. The limit of 99 for /USt2A/Liste leaves room for
// the 20 repetitions that are filled.
const MetaContainerDef kContainer[] = {{"/USt2A", 1, nullptr, -1, nullptr, nullptr},
                                       {"/USt2A/Allg", 1, nullptr, -1, nullptr, nullptr},
                                       {"/USt2A/Liste", 99, nullptr, -1, nullptr, nullptr},
                                       {nullptr, -1, nullptr, -1, nullptr, nullptr}};

// The form: 50 amounts and 20 texts in /USt2A/Allg, 4 amounts in the repeated /USt2A/Liste.
struct Formular : q71bench::BenchFormular {
    Formular()
    {
        for (int i = 0; i < 50; ++i) {
            // Adding i to 10000 keeps the number at five digits, so the names run from E3010000 to
            // E3010049 and cannot collide with the E31, E32 and E33 fields.
            feld("E30" + std::to_string(10000 + i), "/USt2A/Allg", FORMAT_ZAHL, &kBetrag);
        }
        for (int i = 0; i < 19; ++i) {
            feld("E31" + std::to_string(10000 + i), "/USt2A/Allg", FORMAT_STRING, &kText);
        }
        feld("E3200000", "/USt2A/Allg", FORMAT_DATUM, &kDatum);
        for (int i = 0; i < 4; ++i) {
            feld("E33" + std::to_string(10000 + i), "/USt2A/Liste", FORMAT_ZAHL, &kBetrag);
        }
        // Line feed and carriage return are permitted besides codes 32 to 255.
        std::unordered_set<unsigned> erlaubt{10, 13};
        for (unsigned c = 32; c <= 255; ++c) {
            erlaubt.insert(c);
        }
        // Comes last because it turns the fields collected above into the metadata that the runs
        // use.
        lade(kApp, kContainer, erlaubt);
    }
};

Formular& formular()
{
    // Built on first use and then shared, so the declaration, the validation runs and the loading
    // benchmark all work on the same tables.
    static Formular f;
    return f;
}

// 150 values: 50 amounts, 19 texts, a date, and 4 amounts in each of 20 list repetitions.
const DatenImpl& erklaerung()
{
    // The lambda runs once, at the first call, and fills the declaration from the form's own field
    // table, so a field added to the form gets a value as well.
    static const DatenImpl daten = [] {
        DatenImpl d;
        for (const MetaFeldDef& f : formular().felder) {
            // The field table ends with a row whose path is null; building a string from it would
            // be undefined, so the loop stops here.
            if (f.pfad == nullptr) {
                break;
            }
            const std::string pfad = f.pfad;
            // The slash on both sides matches the container step alone, not a field whose name
            // merely begins with Liste.
            const bool liste = pfad.find("/Liste/") != std::string::npos;
            // Every value has to satisfy its field's format, since laufe() gives up at the first
            // formal error.
            const std::string wert = f.formatTyp == FORMAT_ZAHL     ? "1234,56"
                                     : f.formatTyp == FORMAT_DATUM ? "31.12.2023"
                                                                    : "Musterstrasse 12";
            // The 70 fields outside the list get one value each and the 4 list fields 20 each: 70
            // + 80 = 150.
            for (long wiederholung = 1; wiederholung <= (liste ? 20 : 1); ++wiederholung) {
                const RtExternalIdentifier id(pfad, {1, wiederholung, 1}, -2);
                d.addWert(&id, wert);
            }
        }
        return d;
    }();
    return daten;
}

class LeereRegeln : public IValidatorIntern {
public:
    void init(RuntimeController*) override {}
    void pruefeRegeln(RuntimeController* controller, const ValidierungsModus*) override
    {
        benchmark::DoNotOptimize(controller);
    }
};

// Drops the text of every finding and counts just the errors, which is what laufe() checks after a
// run.
class Verwerfend : public IErgebnis {
public:
    void addInfo(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addHinweis(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addFehler(const std::string&, const std::string&, const IIdentifier*, const std::string&) override
    {
        ++fehler;
    }
    int getAnzahlFehler() const override { return fehler; }
    int fehler = 0;
};

void laufe(benchmark::State& state, int formalePruefungModus)
{
    auto& daten = const_cast<DatenImpl&>(erklaerung());
    ValidierungsModus modus;
    modus.formalePruefungModus = formalePruefungModus;
    LeereRegeln regeln;
    LoggerImpl logger;
    for (auto _ : state) {
        // Result and command are created anew in each iteration, so no error count or run state
        // carries over; their construction is part of the measured time.
        Verwerfend ergebnis;
        ValidationCommand command(&regeln, &modus, formular().app.getRegelmengenMeta(), &logger);
        command.execute(&daten, {}, &ergebnis);
        // An invalid declaration could cut the run short and make the figures meaningless, so the
        // benchmark is marked as failed. SkipWithError does not leave the loop by itself, hence
        // the return.
        if (ergebnis.fehler != 0) {
            state.SkipWithError("the declaration is not formally valid");
            return;
        }
        benchmark::DoNotOptimize(command.getState().getMaxZeile());
    }
    // Counts values rather than runs, so the reported rate is values per second at 150 per
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(daten.getWerte().size()));
}

void BM_Execute150Werte(benchmark::State& state) { laufe(state, ValidierungsModus::kRegelnImmer); }
BENCHMARK(BM_Execute150Werte);

// Differs from the run above in nothing but the mode, so the two timings can be subtracted to see
// what follows the formal phase.
void BM_FormalePhase150Werte(benchmark::State& state) { laufe(state, ValidierungsModus::kNurFormalePruefung); }
BENCHMARK(BM_FormalePhase150Werte);

// The rule phase of the same run: rule context built over the filled run state, the
// rule set's init and pruefeRegeln (empty here).
void BM_LeereRegelphase(benchmark::State& state)
{
    auto& daten = const_cast<DatenImpl&>(erklaerung());
    ValidierungsModus modus;
    // The preparing run stops after the formal phase: it fills the command's state, and the rule
    // phase is left to the loop.
    modus.formalePruefungModus = ValidierungsModus::kNurFormalePruefung;
    LeereRegeln regeln;
    LoggerImpl logger;
    Verwerfend ergebnis;
    ValidationCommand command(&regeln, &modus, formular().app.getRegelmengenMeta(), &logger);
    command.execute(&daten, {}, &ergebnis);
    ValidationLogger validationLogger(&logger);
    for (auto _ : state) {
        // The controller works on pointers to the result, state, logger and command, all of which
        // are declared outside the loop and outlive it.
        MainValidatorController controller(&ergebnis, &command.getState(), &validationLogger, &modus,
                                           formular().app.getRegelmengenMeta(), &command);
        // init comes before pruefeRegeln, the order in which a rule set is given its controller.
        regeln.init(&controller);
        regeln.pruefeRegeln(&controller, &modus);
    }
}
BENCHMARK(BM_LeereRegelphase);

// Loading the tables of a form into the metadata model.
void BM_MetadatenLaden(benchmark::State& state)
{
    Formular& f = formular();
    for (auto _ : state) {
        // A fresh model per iteration makes init start from nothing; destroying the model is timed
        // along with it.
        MetaDatenartVZApp app;
        app.init(kApp, f.tabellen, kContainer, nullptr);
        benchmark::DoNotOptimize(app.getRegelmengenMeta());
    }
}
BENCHMARK(BM_MetadatenLaden);

} // namespace

BENCHMARK_MAIN();
