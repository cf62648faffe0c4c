// Cost of the rule context per rule: 200 evaluations shaped like the form's rules
// (mandatory fields, empty-or-compare, tax-rate tolerances, sums over a group repeated
// 1..99, date comparisons, joint presence) over the run state of a declaration of some
// 190 values, references and domains built afresh on every call as generated code does.
// The formal check runs once; the benchmark loop runs inside the rule set.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "bench/BenchFormular.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/RuntimeController.h"
#include "korvelrules/runtime/TrieNode.h"
#include "korvelrules/runtime/ValidationCommand.h"

using namespace korvelrules_51_0;

namespace {

// The form's fields are given the addresses of these definitions, so they must live as long as the
// static Formular.
const FormatDefZahl kBetrag{{}, false, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefString kText{{}, 1, 70, 1, 70, "", "", false, false};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", false, 0};

const MetaAppDef kApp{"51.0.0", ',', "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                      "urn:q71", "1", "urn:anhaenge", true, nullptr, 0};
// A row with a null path closes the table; new containers go before it. The 99 repetitions of
// /FV/Liste match the index range that liste() asks for.
const MetaContainerDef kContainer[] = {{"/USt2A", 1, nullptr, -1, nullptr, nullptr},
                                       {"/USt2A/Allg", 1, nullptr, -1, nullptr, nullptr},
                                       {"/FV", 1, nullptr, -1, nullptr, nullptr},
                                       {"/FV/Liste", 99, nullptr, -1, nullptr, nullptr},
                                       {nullptr, -1, nullptr, -1, nullptr, nullptr}};

// The tax rules read amounts up to index 39 + 40 = 79, so fewer than 80 amounts would leave them
// referring to fields the form does not have.
constexpr int kBetraege = 80;
constexpr int kTexte = 20;
constexpr int kDaten = 10;
constexpr int kListe = 30;

std::string nummer(const char* praefix, int i)
{
    // Starting at 1000 keeps the names at four digits, B1000 to B1079, which is how the message
    // texts in the rules spell them.
    return praefix + std::to_string(1000 + i);
}

struct Formular : q71bench::BenchFormular {
    // The fields are collected with feld() first, and lade() then builds the metadata from them
    // together with the containers and the permitted characters. A field added after lade() would
    // come too late for that step.
    Formular()
    {
        for (int i = 0; i < kBetraege; ++i) {
            feld(nummer("B", i), "/USt2A/Allg", FORMAT_ZAHL, &kBetrag);
        }
        for (int i = 0; i < kTexte; ++i) {
            feld(nummer("T", i), "/USt2A/Allg", FORMAT_STRING, &kText);
        }
        for (int i = 0; i < kDaten; ++i) {
            feld(nummer("D", i), "/USt2A/Allg", FORMAT_DATUM, &kDatum);
        }
        feld("L1", "/FV/Liste", FORMAT_ZAHL, &kBetrag);
        feld("L2", "/FV/Liste", FORMAT_STRING, &kText);
        std::unordered_set<unsigned> erlaubt;
        // Codes 32 to 126 are the printable ASCII characters, which cover all the values entered
        // below.
        for (unsigned c = 32; c <= 126; ++c) {
            erlaubt.insert(c);
        }
        lade(kApp, kContainer, erlaubt);
    }
};

class ZaehlendesErgebnis : public IErgebnis {
public:
    void addInfo(const std::string&, const std::string&, const IIdentifier*, const std::string&) override { ++anzahl; }
    void addHinweis(const std::string&, const std::string&, const IIdentifier*, const std::string&) override
    {
        ++anzahl;
    }
    void addFehler(const std::string&, const std::string&, const IIdentifier*, const std::string&) override
    {
        ++anzahl;
    }
    // Findings of every severity go into anzahl; a caller asking for the number of errors is told
    // 0 regardless.
    int getAnzahlFehler() const override { return 0; }
    long anzahl = 0;
};

// Refers to one single value. The -2 and the three indices of 1 are the same figures under which
// the benchmark enters the values, so the reference finds them.
FieldReference einzeln(const std::string& name)
{
    return FieldReferenceBuilder().setName(name.c_str()).setIstFeld(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
        .build();
}

// The middle index spans 1 to 99 while the data fill just 1 to 30, so a sum over this reference
// also covers repetitions without a value.
FieldReference liste(const char* name)
{
    return FieldReferenceBuilder().setName(name).setIstFeld(1).setUsb(-2).addIndex(1).addIndexBereich(1, 99)
        .addIndex(1).build();
}

// One rule in the generated shape.
template <typename Bedingung>
void regel(RuntimeController& ctx, const char* pfad, const std::string& feld, const char* text, Bedingung bedingung)
{
    const std::string regelPfad(pfad);
    // The rule's path is set on the context before the condition runs, so whatever the evaluation
    // reports falls under this rule.
    ctx.setAktuelleRegel(regelPfad, 0, 0);
    const std::vector<int> vorlage{-2, 1, 1, 1};
    // The domain is declared outside the try block because the handler needs it as well.
    IterationDomain domain(vorlage, vorlage);
    try {
        IterationStateIterator iterator = domain.iterator();
        IterationState state;
        while (iterator.hasNext()) {
            iterator.next(state);
            // Any result other than WAHR yields a finding, so UNBESTIMMT is reported just like a
            // failed condition.
            if (bedingung(state) != WAHR) {
                ctx.addMeldung(feld, state, "30000", text);
            }
        }
    } catch (const std::runtime_error& e) {
        // The loop's state is out of scope here, so the message is placed at the domain's first
        // state, whichever step threw. The rule ends there, and the rules after it still run.
        IterationState erster;
        domain.getIterationState(erster);
        ctx.addAusnahmeMeldung(feld, erster, "30000", e);
    }
}

// The groups hold 60 + 40 + 30 + 30 + 40 = 200 rules. The benchmark's counters use the literal
// 200, so a change to a loop bound must be carried over there. The lambdas capture local names by
// reference, which holds because regel() runs the condition before it returns.
void zweihundertRegeln(RuntimeController& ctx)
{
    // 60 mandatory fields.
    for (int i = 0; i < 60; ++i) {
        const std::string b = nummer("B", i);
        regel(ctx, "/USt2A/Pflicht", b, "Bitte $B1000@-2@1@1@1$ angeben.", [&](const IterationState& s) {
            return ctx.isAngegeben(s, {einzeln(b)});
        });
    }
    // 40 "empty or equal to the rate times the base".
    for (int i = 0; i < 40; ++i) {
        // Bases are B1000 to B1039 and taxes B1040 to B1079, so no field serves as both.
        const std::string basis = nummer("B", i);
        const std::string steuer = nummer("B", i + 40);
        regel(ctx, "/USt2A/Steuer", steuer, "Die Steuer in $B1040@-2@1@1@1$ passt nicht.", [&](const IterationState& s) {
            // An empty base settles the rule as fulfilled before any number is read. The data fill
            // every base, so the benchmark goes on to the multiplication.
            if (ctx.isLeer(s, {einzeln(basis)}) == WAHR) {
                return WAHR;
            }
            // For i = 0 the base is 100, which gives an expected 19, while the tax field B1040
            // holds 140.
            const OXARationalNumber erwartet = ctx.getZahl(s, einzeln(basis)).multipliziere(OXARationalNumber("0.19"));
            return ctx.vergleiche(11, ctx.getZahl(s, einzeln(steuer)), erwartet);
        });
    }
    // 30 sums over the repeated group.
    for (int i = 0; i < 30; ++i) {
        const std::string gesamt = nummer("B", i);
        regel(ctx, "/FV/Summe", gesamt, "Summe", [&](const IterationState& s) {
            // The list holds 1,50 to 30,50, which adds up to 465 + 15 = 480. The totals compared
            // with it lie between 100 and 129.
            return ctx.vergleiche(1, ctx.summe(s, {liste("L1")}), ctx.getZahl(s, einzeln(gesamt)));
        });
    }
    // 30 date comparisons against today.
    for (int i = 0; i < 30; ++i) {
        // Ten date fields serve thirty rules, so each is read by three of them.
        const std::string d = nummer("D", i % kDaten);
        regel(ctx, "/USt2A/Datum", d, "Datum", [&](const IterationState& s) {
            return ctx.vergleicheDatum(0, ctx.getDatum(s, einzeln(d)), ctx.getHeute());
        });
    }
    // 40 joint presence and text comparisons.
    for (int i = 0; i < 40; ++i) {
        const std::string t = nummer("T", i % kTexte);
        const std::string b = nummer("B", i);
        regel(ctx, "/USt2A/Gemeinsam", t, "Gemeinsam", [&](const IterationState& s) {
            // Without both values the condition ends as UNBESTIMMT, which regel() reports. Here
            // both are filled, so the text comparison runs too.
            if (ctx.isGemeinsamAngegeben(s, {einzeln(t), einzeln(b)}) != WAHR) {
                return UNBESTIMMT;
            }
            return ctx.vergleicheString(3, ctx.getString(s, einzeln(t)), "verboten");
        });
    }
}

class BenchRegeln : public IValidatorIntern {
public:
    explicit BenchRegeln(benchmark::State& state) : state_(state) {}
    void init(RuntimeController*) override {}
    void pruefeRegeln(RuntimeController* controller, const ValidierungsModus*) override
    {
        // A benchmark state may be iterated just once, so pruefeRegeln must be called a single
        // time per BenchRegeln object.
        for (auto _ : state_) {
            zweihundertRegeln(*controller);
        }
    }

private:
    benchmark::State& state_;
};

void BM_ZweihundertRegeln(benchmark::State& state)
{
    // Static, so repeated calls by the benchmark library reuse the loaded metadata instead of
    // building it again.
    static Formular formular;
    DatenImpl daten;
    auto wert = [&](const std::string& pfad, std::vector<long> indices, const std::string& text) {
        const RtExternalIdentifier id(pfad, std::move(indices), -2);
        daten.addWert(&id, text);
    };
    for (int i = 0; i < kBetraege; ++i) {
        wert("/USt2A/Allg/" + nummer("B", i), {1, 1, 1}, std::to_string(100 + i) + ",00");
    }
    for (int i = 0; i < kTexte; ++i) {
        wert("/USt2A/Allg/" + nummer("T", i), {1, 1, 1}, "Text " + std::to_string(i));
    }
    for (int i = 0; i < kDaten; ++i) {
        // The offset of 10 gives two-digit days, 10.06.2023 to 19.06.2023, as the format
        // dd.MM.yyyy demands.
        wert("/USt2A/Allg/" + nummer("D", i), {1, 1, 1}, std::to_string(10 + i) + ".06.2023");
    }
    // Repetitions count from 1, matching the lower bound of the range in liste().
    for (int i = 1; i <= kListe; ++i) {
        wert("/FV/Liste/L1", {1, i, 1}, std::to_string(i) + ",50");
        wert("/FV/Liste/L2", {1, i, 1}, "Posten");
    }
    ValidierungsModus modus;
    LoggerImpl logger;
    ZaehlendesErgebnis ergebnis;
    BenchRegeln regeln(state);
    ValidationCommand command(&regeln, &modus, formular.app.getRegelmengenMeta(), &logger);
    // All the timing happens inside this call: the formal check runs first, then the rule set with
    // the benchmark loop. The values therefore have to be formally acceptable for the loop to be
    // reached.
    command.execute(&daten, {}, &ergebnis);
    state.counters["rules"] = 200;
    // The rate is rules per second, and inverting it gives seconds per rule: 100 iterations in
    // 0.02 s are 20,000 rules, hence one microsecond each.
    state.counters["per_rule"] = benchmark::Counter(200.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The lower limit of 1 avoids a division by zero when no iteration ran. The formal check
    // reports into the same counter, so its findings are included.
    state.counters["findings_per_run"] =
        static_cast<double>(ergebnis.anzahl) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_ZweihundertRegeln)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
