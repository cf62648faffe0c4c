// Cost of one validation of a declaration by the form's validator: the formal check
// of every value and the rules of the selected kind. The payload is read once outside
// the timing; each iteration runs checkAll on a fresh result sink.

#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"

#include <benchmark/benchmark.h>

#include <string>

#include <boost/any.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "platform/xerces/XercesAlias.h"

#include "BenchSupport.h"
#include "ValidatorBenchSupport.h"

#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"

using namespace korvelrules_51_0;

namespace {

const std::string kKopf =
    "<Vorsatz><Unterfallart>50</Unterfallart><Vorgang>01</Vorgang><StNr>1121081508150</StNr>"
    "<Zeitraum>2023</Zeitraum><AbsName>Muster GmbH</AbsName><AbsStr>Hauptstr. 1</AbsStr><AbsPlz>10115</AbsPlz>"
    "<AbsOrt>Berlin</AbsOrt><Copyright>Q71 Software</Copyright><OrdNrArt>S</OrdNrArt>"
    "<Bundesfinanzamtsnummer>1121</Bundesfinanzamtsnummer><Rueckuebermittlung><Bescheid>2</Bescheid>"
    "</Rueckuebermittlung></Vorsatz>";

// A main form with the usual sections filled and an FV attachment of n entrepreneurs.
std::string erklaerung(int unternehmer)
{
    std::string x = kKopf;
    x += "<USt2A><Allg><Unternehmen><E3000901>Muster GmbH</E3000901><Adr><E3001101>Hauptstr.</E3001101>"
         "<E3001203>1</E3001203><E3001206>10115</E3001206><E3001207>Berlin</E3001207></Adr></Unternehmen>"
         "<Best_Art><E3002203>1</E3002203></Best_Art><Fiskalvertr><E3001801>1</E3001801></Fiskalvertr></Allg>"
         "<Umsaetze><Tabelle><Ums_allg><E3003303>100000</E3003303><E3003304>19000,00</E3003304></Ums_allg>"
         "<Ums_erm><E3004401>20000</E3004401><E3004402>1400,00</E3004402></Ums_erm>"
         "<Ums_Sum><E3006001>20400,00</E3006001></Ums_Sum></Tabelle></Umsaetze>"
         "<Abz_VoSt><Tabelle><E3006201>5000,00</E3006201><Abz_VoSt_Sum><E3006901>5000,00</E3006901></Abz_VoSt_Sum>"
         "</Tabelle></Abz_VoSt>"
         "<Berech_USt><Tabelle><E3009201>20400,00</E3009201><E3009801>20400,00</E3009801>"
         "<E3009901>5000,00</E3009901><E3010201>15400,00</E3010201><E3010601>15400,00</E3010601>"
         "<Verbl_USt><E3011101>15400,00</E3011101><E3011301>12000,00</E3011301></Verbl_USt>"
         "<Zahl_Erstatt><E3011401>3400,00</E3011401></Zahl_Erstatt></Tabelle></Berech_USt></USt2A>";
    x += "<FV><Aufst_aller_vertr_Unt>";
    for (int i = 0; i < unternehmer; ++i) {
        x += "<Einz><E3300201>Firma " + std::to_string(i) + "</E3300201><E3300202>Weg 1, Wien</E3300202>"
             "<E3300204>1000</E3300204></Einz>";
    }
    x += "<Sum><E3300301>" + std::to_string(1000 * unternehmer) + "</E3300301></Sum></Aufst_aller_vertr_Unt></FV>";
    return x;
}

void pruefe(benchmark::State& state, const std::string& inhalt, int regelart, int formalModus)
{
    const tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    DatenImpl daten;
    q71bench::liesNutzdaten(validator, "<Q71 version=\"2023\">" + inhalt + "</Q71>", daten);
    ValidierungsModus modus;
    modus.regelart = regelart;
    modus.formalePruefungModus = formalModus;
    LoggerImpl logger;  // every level off
    int befunde = 0;
    for (auto _ : state) {
        q71bench::Zaehler ergebnis;
        validator.checkAll(&daten, {}, &ergebnis, &modus, &logger);
        befunde = ergebnis.n;
        benchmark::DoNotOptimize(befunde);
    }
    state.counters["Werte"] = static_cast<double>(daten.getWerte().size());
    state.counters["Befunde"] = befunde;
}

void BM_Kopf_AlleRegeln(benchmark::State& state)
{
    pruefe(state, kKopf, ValidierungsModus::kAlleRegeln, ValidierungsModus::kRegelnImmer);
}
BENCHMARK(BM_Kopf_AlleRegeln);

void BM_Erklaerung_AlleRegeln(benchmark::State& state)
{
    pruefe(state, erklaerung(static_cast<int>(state.range(0))), ValidierungsModus::kAlleRegeln,
           ValidierungsModus::kRegelnImmer);
}
BENCHMARK(BM_Erklaerung_AlleRegeln)->Arg(1)->Arg(99);

void BM_Erklaerung_NurFormal(benchmark::State& state)
{
    pruefe(state, erklaerung(static_cast<int>(state.range(0))), ValidierungsModus::kAlleRegeln,
           ValidierungsModus::kNurFormalePruefung);
}
BENCHMARK(BM_Erklaerung_NurFormal)->Arg(1)->Arg(99);

// A validator of the export, made ready by its first getMeta (the shared metadata is
// built only once per process, so this is the cost of one more validator).
void BM_NeuerValidator(benchmark::State& state)
{
    for (auto _ : state) {
        const tavo_q71_2023::QYValidator_tavo_q71_2023* validator = tavo_q71_2023::ErzeugeQYValidator_tavo_q71_2023();
        benchmark::DoNotOptimize(validator->getMeta());
        tavo_q71_2023::ReleaseQYValidator_tavo_q71_2023(validator);
    }
}
BENCHMARK(BM_NeuerValidator);

} // namespace

Q71_BENCHMARK_MAIN_WITH_XERCES()
