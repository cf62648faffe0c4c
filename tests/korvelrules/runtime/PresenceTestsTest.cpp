// The presence tests over field states 0 (value), 1 (usable, no value) and 2 (failed the
// formal check), single and repeated references, and empty reference lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleContextFixture.h"

namespace ctxtest {
namespace {

const char* const kA = "/USt2A/Allg/E3000801";
const char* const kB = "/UN/E4000101";

// A value for the field that gives the wanted state; state 1 adds nothing.
void fuegeHinzu(std::vector<Wert>& werte, const char* pfad, std::vector<long> indices, int zustand)
{
    if (zustand == 0) {
        werte.push_back({pfad, indices, "abc"});
    } else if (zustand == 2) {
        werte.push_back({pfad, indices, " abc"});
    }
}

struct Ergebnisse {
    ValidType leer, angegeben, alleLeer, alleAngegeben, gemeinsam, hoechstensEiner, genauEiner;
};

Ergebnisse alleTests(RuntimeController& ctx, const IterationState& state, const std::vector<FieldReference>& refs)
{
    return {ctx.isLeer(state, refs),          ctx.isAngegeben(state, refs),
            ctx.isAlleLeer(state, refs),      ctx.isAlleAngegeben(state, refs),
            ctx.isGemeinsamAngegeben(state, refs), ctx.isHoechstensEinerAngegeben(state, refs),
            ctx.isGenauEinerAngegeben(state, refs)};
}

std::string zeile(const Ergebnisse& e)
{
    std::string s;
    for (ValidType v : {e.leer, e.angegeben, e.alleLeer, e.alleAngegeben, e.gemeinsam, e.hoechstensEiner,
                        e.genauEiner}) {
        s += v == WAHR ? 'W' : v == FALSCH ? 'F' : 'U';
    }
    return s;
}

struct Fall {
    int a;
    int b;
    // isLeer, isAngegeben, isAlleLeer, isAlleAngegeben, isGemeinsamAngegeben,
    // isHoechstensEinerAngegeben, isGenauEinerAngegeben
    const char* erwartet;
};

TEST(PresenceTest, TwoSingleReferencesOverAllStateCombinations)
{
    const std::vector<Fall> faelle = {
        {0, 0, "FWFWWFF"}, {0, 1, "WWFUUWW"}, {0, 2, "WWFWWWW"}, //
        {1, 0, "WWFUUWW"}, {1, 1, "WUWUWWU"}, {1, 2, "WWWUWWW"}, //
        {2, 0, "WWFWWWW"}, {2, 1, "WWWUWWW"}, {2, 2, "WWWWWWW"},
    };
    for (const auto& f : faelle) {
        std::vector<Wert> werte;
        fuegeHinzu(werte, kA, {1, 1, 1}, f.a);
        fuegeHinzu(werte, kB, {1, 1}, f.b);
        Lauf lauf(werte);
        const std::string ergebnis = lauf.berechne<std::string>([](RuntimeController& ctx) {
            return zeile(alleTests(ctx, zustand(3), {feld("E3000801", 3), feld("E4000101", 2)}));
        });
        EXPECT_EQ(ergebnis, f.erwartet) << "states " << f.a << ", " << f.b;
    }
}

TEST(PresenceTest, EmptyReferenceListAndSingleFields)
{
    Lauf lauf({{kA, {1, 1, 1}, "0"}, {"/USt2A/Allg/E3000601", {1, 1, 1}, " 1"}});
    const std::vector<std::string> ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        return std::vector<std::string>{zeile(alleTests(ctx, zustand(3), {})),
                                        zeile(alleTests(ctx, zustand(3), {feld("E3000801", 3)})),
                                        zeile(alleTests(ctx, zustand(3), {feld("E3000601", 3)})),
                                        zeile(alleTests(ctx, zustand(3), {feld("E3000602", 3)}))};
    });
    EXPECT_EQ(ergebnisse[0], "FUWWWWU") << "empty list";
    // The text 0 is a value like any other.
    EXPECT_EQ(ergebnisse[1], "FWFWWWW") << "field with the text 0";
    // A value that failed the formal check counts as given and as empty at once.
    EXPECT_EQ(ergebnisse[2], "WWWWWWW") << "erroneous field";
    EXPECT_EQ(ergebnisse[3], "WUWUWWU") << "usable empty field";
}

// The repeated group of the form: amounts E3300201 in /FV/Liste, repetitions 1..99; an
// empty text leaves the repetition out.
std::vector<Wert> liste(const std::vector<std::string>& texte)
{
    std::vector<Wert> werte;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (!texte[i].empty()) {
            werte.push_back({"/FV/Liste/E3300201", {1, static_cast<long>(i) + 1, 1}, texte[i] + ",00"});
        }
    }
    return werte;
}

std::string listenZeile(const std::vector<std::string>& texte)
{
    Lauf lauf(liste(texte));
    return lauf.berechne<std::string>([](RuntimeController& ctx) {
        return zeile(alleTests(ctx, zustand(3), {feldBereich("E3300201", 3, 1, 1, 99)}));
    });
}

TEST(PresenceTest, RepeatedReferencesAreNarrowedOrWalkedAsTheyStand)
{
    // isLeer and isAlleAngegeben walk the range as it stands, so the repetitions beyond the
    // last one present count as empty; the others are narrowed to what the run registered.
    EXPECT_EQ(listenZeile({"1", "2", "3"}), "WWFUUFF");
    EXPECT_EQ(listenZeile({"1"}), "WWFUUWW");
    EXPECT_EQ(listenZeile({"1", " 2"}), "WWFUUWW");
    EXPECT_EQ(listenZeile({" 1", " 2"}), "WWWUWWW");
    EXPECT_EQ(listenZeile({}), "WUWUWWU");
}

class AllesFilter : public IterationFilter {
public:
    bool akzeptiert(const IterationState&) const override { return true; }
};

TEST(PresenceTest, AFilterOnARepeatedReferenceMakesDefiniteAnswersUndetermined)
{
    const AllesFilter filter;
    Lauf lauf(liste({"1", "2"}));
    const std::string ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
        FieldReference ref;
        FieldReferenceBuilder().setName("E3300201").setIstFeld(1).setUsb(-2).addIndex(1).addIndexBereich(1, 2)
            .addIndex(1).setFilterKennung(&filter).build(ref);
        return zeile(alleTests(ctx, zustand(3), {ref}));
    });
    // isLeer: all filled -> UNBESTIMMT; isAlleLeer: a value -> UNBESTIMMT; two values -> UNBESTIMMT.
    EXPECT_EQ(ergebnis, "UWUWWUU");
}

TEST(ContainerTest, AbsenceOfEntitiesAndRepetitions)
{
    Lauf lauf(liste({"1", "", "3"}));
    const std::vector<std::string> ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const FieldReference fv = container("/FV", 1);
        std::vector<std::string> s;
        for (const auto& [entity, index, usb] : std::vector<std::tuple<std::string, int, int>>{
                 {"USt2A", 0, 0}, {"FV", 0, 0}, {"FV", 1, 0}, {"FV", 2, 0}, {"FV", 0, -2}, {"FV", 0, 3},
                 {"FV", 1, -2}, {"FV", 2, -2}, {"FV", 1, 7}}) {
            s.push_back(name(ctx.isContainerNichtVorhanden(entity, index, usb)));
        }
        s.push_back(name(ctx.isContainerNichtVorhanden("FV", 1, -2, zustand(1), fv)));
        s.push_back(name(ctx.isContainerVerfuegbar("FV", 1, -2, zustand(1), fv)));
        s.push_back(name(ctx.isContainerVerfuegbar("UN", 1, -2, fv)));
        return s;
    });
    const std::vector<std::string> erwartet = {"WAHR",   "FALSCH", "FALSCH", "WAHR", "FALSCH", "WAHR",
                                               "FALSCH", "WAHR",   "WAHR",   "FALSCH", "WAHR", "UNBESTIMMT"};
    EXPECT_EQ(ergebnisse, erwartet);
}

TEST(ContainerTest, AnAbsentGroupOfAnErroneousFieldIsNotAvailable)
{
    // The /UN entity holds only an erroneous value: it is registered nowhere, but its
    // container is marked, so it is not available and the test passes.
    Lauf lauf({{kB, {1, 1}, " x"}});
    const std::string ergebnis = lauf.berechne<std::string>([](RuntimeController& ctx) {
        return std::string(name(ctx.isContainerVerfuegbar("UN", 1, -2, container("/UN", 1))));
    });
    EXPECT_EQ(ergebnis, "WAHR");
}

TEST(RuleContextTest, MaximaOfTheRunState)
{
    Lauf lauf(liste({"1", "", "3"}));
    const std::vector<int> maxima = lauf.berechne<std::vector<int>>([](RuntimeController& ctx) {
        return std::vector<int>{ctx.getMaxWiederholung(0), ctx.getMaxWiederholung(1), ctx.getMaxWiederholung(2),
                                ctx.getMaxWiederholung(-1), ctx.getMaxZeile()};
    });
    EXPECT_EQ(maxima, (std::vector<int>{1, 3, 1, 1, 1}));
}

} // namespace
} // namespace ctxtest
