// Cost of the formal check of one value, by format kind; valid values take the
// plain path, invalid ones also word their finding from the error catalogue.

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvelrules_51_0;

namespace {

// A sink that keeps nothing: infos and hints are dropped, and an error's text is only passed to
// DoNotOptimize, so no iteration leaves anything behind for the next.
class VerwerfendesErgebnis : public IErgebnis {
public:
    void addInfo(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addHinweis(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addFehler(const std::string&, const std::string&, const IIdentifier*, const std::string& text) override
    {
        // Marks the worded text as used, so that the optimiser cannot treat the work of building
        // it as dead.
        benchmark::DoNotOptimize(text.data());
    }
    // Stays 0 even after addFehler, so code that asks this sink for its count sees no errors.
    int getAnzahlFehler() const override { return 0; }
};

class Feld : public IIdentifier {
public:
    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return -2; }
    // Every Feld holds the same name and indices, so a fresh one equals a copy. The caller owns
    // the returned object.
    IIdentifier* clone() const override { return new Feld(); }

private:
    std::string name_ = "/USt2A/Umsaetze/Tabelle/Ums_allg/E3003304";
    std::vector<long> indices_{1};
};

class Daten : public IDaten {
public:
    // Any field asked for reads as empty, and there is no iterator: only the value handed to the
    // check itself carries content.
    std::string getWert(const IIdentifier*) const override { return std::string(); }
    std::string getPfad(const IIdentifier* id) const override { return id->getName(); }
    IDatenIterator* createIterator() const override { return nullptr; }
};

const FormatDefZahl kGeldMitCent{{}, true, true, false, 12, 2, 2, -1, 4, -1, 16, 1, "", ""};
const FormatDefZahl kGeldOhneCent{{}, true, true, false, 5, 0, 0, 1, 1, 5, 5, 1, "", "22000"};
const FormatDefString kText{{}, -1, 999, 1, 999, "", "", false, false};
const FormatDefString kTextMitMuster{{}, -1, 4, 1, 4, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten.",
                                     false, false};
// No argument of kListe gives the length 3, so the closing nullptr has to stay last when values
// are added.
const char* const kWerte[] = {"1", "2", "3", nullptr};
const FormatDefEnumeration kListe{{}, "", kWerte, nullptr, nullptr, nullptr, "", 0};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", true, 0};
// Differs from kDatum in the last member alone; it is measured with "00.05.2023", a date whose day
// is 00.
const FormatDefDatum kDatumTagOptional{{}, "dd.MM.yyyy", true, 1};
const FormatDefDatumBereich kBereich{{}, "dd.MM", true, "-", 0};
const FormatDefJa kJa{{}, "X"};
const FormatDefJaNein kJaNein{{}, "1", "2"};

// Builds the format, the options and the helper objects once before the loop, so the timing covers
// only the context and the check. The result is not compared with anything: a value that passes or
// fails unexpectedly still yields a time.
void pruefe(benchmark::State& state, int typ, const FormatDef* record, const std::string& value)
{
    // The record arrives as a pointer to the base type, so the compiler cannot notice a typ that
    // does not belong to it; each registration below has to pair them correctly.
    const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(typ, record, nullptr));
    const DarstellungsOptionen optionen(',', DarstellungsInformation(), 2023);
    VerwerfendesErgebnis ergebnis;
    Feld feld;
    Daten daten;
    for (auto _ : state) {
        // Built anew in each iteration and therefore part of the measured time; the objects it
        // points to outlive the loop.
        const FormatCheckContext context(value, &feld, &ergebnis, false, &optionen, nullptr, nullptr, &daten);
        benchmark::DoNotOptimize(format->check(context, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}

// The bare match underneath every check: cache lookup, matcher, one match and a group.
// Run from several threads at once it shows what the shared pattern costs under load.
void musterTreffer(benchmark::State& state)
{
    const std::string muster = "([-]?[0-9]+)(,[0-9]+)?";
    const std::string value = "-123456,78";
    for (auto _ : state) {
        Matcher matcher(getPattern(muster), value);
        // The whole value matches: group 1 takes "-123456", so its size is 7, and group 2 takes
        // ",78".
        benchmark::DoNotOptimize(matcher.matches());
        benchmark::DoNotOptimize(matcher.group(1).size());
    }
    state.SetItemsProcessed(state.iterations());
}

// The same match on a pattern the caller holds, without the cache and its lock.
void musterTrefferGehalten(benchmark::State& state)
{
    // The lookup happens once per thread, before timing starts; all that remains in the loop is
    // the matcher and its match.
    const Pattern& pattern = getPattern("([-]?[0-9]+)(,[0-9]+)?");
    const std::string value = "-123456,78";
    for (auto _ : state) {
        Matcher matcher(pattern, value);
        benchmark::DoNotOptimize(matcher.matches());
        benchmark::DoNotOptimize(matcher.group(1).size());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(musterTreffer)->Threads(1)->Threads(4);
BENCHMARK(musterTrefferGehalten)->Threads(1)->Threads(4);

BENCHMARK_CAPTURE(pruefe, GeldMitCent_gueltig, 0, &kGeldMitCent, "123456,78");
// One digit after the comma where the valid value has two.
BENCHMARK_CAPTURE(pruefe, GeldMitCent_ungueltig, 0, &kGeldMitCent, "123456,7");
BENCHMARK_CAPTURE(pruefe, GeldOhneCent_gueltig, 0, &kGeldOhneCent, "21999");
BENCHMARK_CAPTURE(pruefe, GeldOhneCent_ungueltig, 0, &kGeldOhneCent, "22001");
BENCHMARK_CAPTURE(pruefe, Text_gueltig, 1, &kText, "Musterstraße 12");
BENCHMARK_CAPTURE(pruefe, TextMitMuster_gueltig, 1, &kTextMitMuster, "1234");
// The letter fails "[0-9]+", so the record's own message, with its $Feld$ placeholder, comes into
// play.
BENCHMARK_CAPTURE(pruefe, TextMitMuster_ungueltig, 1, &kTextMitMuster, "12a");
BENCHMARK_CAPTURE(pruefe, Werteliste_gueltig, 7, &kListe, "2");
BENCHMARK_CAPTURE(pruefe, Werteliste_ungueltig, 7, &kListe, "4");
BENCHMARK_CAPTURE(pruefe, Datum_gueltig, 2, &kDatum, "31.12.2023");
// Has the right shape, but November ends on the 30th, so digits and dots alone cannot reject it.
BENCHMARK_CAPTURE(pruefe, Datum_ungueltig, 2, &kDatum, "31.11.2023");
BENCHMARK_CAPTURE(pruefe, Datum_teilbekannt_gueltig, 2, &kDatumTagOptional, "00.05.2023");
BENCHMARK_CAPTURE(pruefe, DatumBereich_gueltig, 3, &kBereich, "01.01-30.06");
// Both dates exist; the range is wrong because it starts after it ends.
BENCHMARK_CAPTURE(pruefe, DatumBereich_ungueltig, 3, &kBereich, "30.06-01.01");
BENCHMARK_CAPTURE(pruefe, Ja_gueltig, 4, &kJa, "X");
BENCHMARK_CAPTURE(pruefe, JaNein_ungueltig, 5, &kJaNein, "3");

BENCHMARK_MAIN();
