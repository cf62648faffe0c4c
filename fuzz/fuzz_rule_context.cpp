// The rule context over hostile declaration values: the values of a small form go through
// the formal check, then every value reader, the sum over the repeated group, the
// comparisons and the expansion of a message text run on what was registered. Properties:
// the readers' flags agree with the field state; an unusable operand makes a comparison
// pass. Rule bodies may throw std::runtime_error (the generated rules turn it into a finding).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "korvelrules/runtime/MainValidatorController.h"
// The fixture form of the rule-context tests, compiled into this target.
#include "korvelrules/runtime/RuleContextFixture.cpp"

namespace {

using namespace ctxtest;

const char* const kPfade[] = {"/Vorsatz/AbsName",     "/USt2A/Allg/E3000601", "/USt2A/Allg/E3000602",
                              "/USt2A/Allg/E3000701", "/USt2A/Allg/E3000801", "/USt2A/Allg/E3000901",
                              "/USt2A/Allg/E3001001", "/FV/Liste/E3300201",   "/FV/Liste/E3300202",
                              "/UN/E4000101"};
const char* const kNamen[] = {"AbsName",  "E3000601", "E3000602", "E3000701", "E3000801",
                              "E3000901", "E3001001", "E3300201", "E3300202", "E4000101"};
constexpr unsigned kFelder = sizeof(kPfade) / sizeof(kPfade[0]);

std::vector<long> indicesFuer(unsigned feld, unsigned wiederholung)
{
    if (feld == 0 || feld == 9) {
        return {1, 1};
    }
    if (feld == 7 || feld == 8) {
        return {1, static_cast<long>(wiederholung % 101), 1};
    }
    return {1, 1, 1};
}

void liesAlles(RuntimeController& ctx, unsigned von, unsigned bis, int op, const std::string& meldung)
{
    const OXARationalNumber fehlerhaft = OXARationalNumber::fehlerhafteNull();
    for (unsigned f = 0; f < kFelder; ++f) {
        const int ebenen = static_cast<int>(indicesFuer(f, 1).size());
        const std::vector<long> lang = indicesFuer(f, 1);
        const RtInternalIdentifier id(kNamen[f], std::vector<int>(lang.begin(), lang.end()), -2);
        const OXAString text = ctx.getString(id);
        Q71_FUZZ_CHECK(!(text.isFehlerhaft() && text.isUnbekannt()));
        Q71_FUZZ_CHECK(!text.hasWert() || (!text.isFehlerhaft() && !text.isUnbekannt()));
        const int status = ctx.getFeldStatus(id, false);
        Q71_FUZZ_CHECK(text.isFehlerhaft() == (status == RuntimeController::kNichtVerwendbar));
        const OXARationalNumber zahl = ctx.getZahl(id);
        Q71_FUZZ_CHECK(zahl.isFehlerhaft() == text.isFehlerhaft());
        Q71_FUZZ_CHECK(ctx.vergleiche(op, fehlerhaft, zahl) == WAHR);
        try {
            const OXADate datum = ctx.getDatum(id);
            (void)ctx.vergleicheDatum(op % 6, datum, ctx.getHeute());
            (void)ctx.getDatumBereichBeginn(id);
            (void)ctx.getDatumBereichEnde(id);
            (void)ctx.addiereMonate(datum, zahl);
            (void)ctx.jahreZwischen(datum, ctx.getHeute());
            (void)ctx.getTeilString(id, static_cast<int>(von), static_cast<int>(bis));
            (void)ctx.getZahlAusTeilString(id, static_cast<int>(von), static_cast<int>(bis));
            (void)ctx.getLaenge(id);
            (void)ctx.vergleiche(op, zahl, OXARationalNumber("0.19").multipliziere(zahl));
            (void)ctx.vergleicheString(op, text, std::string("abc"));
        } catch (const std::runtime_error&) {
        }
        const IterationState state = zustand(ebenen);
        const std::vector<FieldReference> refs{feld(kNamen[f], ebenen)};
        (void)ctx.isLeer(state, refs);
        (void)ctx.isAngegeben(state, refs);
        (void)ctx.isGemeinsamAngegeben(state, refs);
    }
    const IterationState state = zustand(3);
    const OXARationalNumber summe = ctx.summe(state, {feldBereich("E3300201", 3, 1, 1, 99)});
    // Any erroneous repetition makes the whole sum the erroneous zero.
    Q71_FUZZ_CHECK(!summe.isFehlerhaft() || (summe.getZahl().isGleich(OXARationalNumber::null()) && !summe.hatRichtung()));
    (void)ctx.isAlleLeer(state, {feldBereich("E3300202", 3, 1, 1, 99)});
    (void)ctx.isHoechstensEinerAngegeben(state, {feldBereich("E3300201", 3, 1, 1, 99)});
    try {
        auto& main = static_cast<MainValidatorController&>(ctx);
        (void)main.renderText(IterationState({-2, 1, static_cast<int>(von), 1}, ""), meldung);
        static const std::string pfad("/Fuzz");
        main.setAktuelleRegel(pfad, static_cast<int>(op % 3), 0);
        main.addMeldung("E3000801", state, "1", meldung);
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const unsigned anzahl = input.byte() % 17;
    std::vector<Wert> werte;
    for (unsigned i = 0; i < anzahl; ++i) {
        const unsigned feld = input.byte() % kFelder;
        const unsigned wiederholung = input.byte();
        werte.push_back({kPfade[feld], indicesFuer(feld, wiederholung), input.text()});
    }
    const unsigned von = input.byte();
    const unsigned bis = input.byte();
    const int op = static_cast<int>(input.byte() % 14);
    const std::string meldung = input.rest();
    Lauf lauf(werte);
    try {
        lauf.pruefe({[&](RuntimeController& ctx) { liesAlles(ctx, von, bis, op, meldung); }});
    } catch (const std::runtime_error&) {
        // Failures of the formal check (a broken metadata lookup, a date the library refuses)
        // end the validation call; the rule context is not reached.
    }
    return 0;
}
