// The further rule operations of the rule context, each as a table of cases over a small form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "RuleContextFixture.h"

namespace ctxtest {
namespace {

// Prints the ISO text of the date, or "-" when it has no value, and then its flags in brackets,
// 'f' before 'u'. Value and flags are independent: a date can print as "1970-01-01T13:45:10[u]",
// with a value and still unknown, while "-[u]" is unknown without one. The expected strings below
// depend on this exact form.
std::string datum(const OXADate& d)
{
    std::string s = d.hasWert() ? boost::posix_time::to_iso_extended_string(d.getZeitpunkt()) : std::string("-");
    s += "[";
    if (d.isFehlerhaft()) s += 'f';
    if (d.isUnbekannt()) s += 'u';
    return s + "]";
}

// The rows of the repeated group /FV/Liste, one value of the field per row ("" leaves it out).
std::vector<Wert> zeilen(const char* feldname, const std::vector<std::string>& werte)
{
    // The position in the vector becomes the middle index, counted from one. With "E3300202" and
    // {"a", "", "c"} the list holds "a" at {1, 1, 1} and "c" at {1, 3, 1}, and then E3300201 with
    // "9,00" in rows 1 to 3.
    std::vector<Wert> liste;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        if (!werte[i].empty()) {
            liste.push_back({std::string("/FV/Liste/") + feldname, {1, static_cast<long>(i) + 1, 1}, werte[i]});
        }
    }
    // A second field keeps every row present, so that a left-out value is an empty field.
    for (std::size_t i = 0; i < werte.size(); ++i) {
        // The filler has to be the field that is not under test, or it would fill the gaps the
        // caller asked for. Its value fits the field: an amount for E3300201, a text for E3300202.
        // The names go through std::string because comparing two char pointers would compare
        // addresses.
        const char* anderes = std::string(feldname) == "E3300201" ? "E3300202" : "E3300201";
        liste.push_back({std::string("/FV/Liste/") + anderes, {1, static_cast<long>(i) + 1, 1},
                         std::string(anderes) == "E3300201" ? "9,00" : "x"});
    }
    return liste;
}

// The field of the current row of /FV/Liste.
FieldReference dieseZeile(const char* name)
{
    // The -1 stands where the row number belongs, between two fixed indexes of 1. The row is
    // therefore open here and comes from the iteration state at evaluation, which is why this
    // reference is paired with zeile().
    FieldReferenceBuilder builder;
    builder.setName(name).setIstFeld(1).setUsb(-2).addIndex(1).addIndex(-1).addIndex(1);
    FieldReference ref;
    builder.build(ref);
    return ref;
}

// The state starts with the same -2 that dieseZeile() sets as its usb, followed by the three
// indexes. The row number is the second of these, the position the reference leaves open.
IterationState zeile(int nummer) { return IterationState({-2, 1, nummer, 1}, std::string()); }

// Names one fixed occurrence, index {1, 1, 1}, for the overloads that take an identifier and no
// iteration state. The fields under /USt2A/Allg are stored at the same index, so the name is all
// that varies.
RtInternalIdentifier allg(const char* name) { return RtInternalIdentifier(name, {1, 1, 1}, -2); }

TEST(WeitereRegelOperationenTest, RoundingAndAbsoluteValues)
{
    // The negative amounts are what tell the directions apart. For -2.345 at two places, runde
    // gives -2.35 (the half goes away from zero), rundeAuf gives -2.34 (towards plus infinity) and
    // rundeAb gives -2.35. With positive numbers alone, rounding up and rounding away from zero
    // would look the same.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "2,50"}, {"/USt2A/Allg/E3000602", {1, 1, 1}, "-2,55"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const IterationState s = zustand(3);
        const OXARationalNumber minus("-2.345");
        return std::vector<std::string>{
            zahl(ctx.runde(minus, 2)),  zahl(ctx.rundeAuf(minus, 2)), zahl(ctx.rundeAb(minus, 2)),
            zahl(ctx.runde(allg("E3000601"), 0)), zahl(ctx.rundeAuf(allg("E3000602"), 1)),
            zahl(ctx.rundeAb(allg("E3000602"), 1)), zahl(ctx.betrag(minus)), zahl(ctx.betrag(allg("E3000602"))),
            zahl(ctx.betrag(s, feld("E3000601", 3))),
            // An empty field may hold any number: its absolute value may only be larger.
            zahl(ctx.betrag(s, feld("E3000701", 3))),
        };
    });
    // Numbers are compared as reduced fractions, so no decimal formatting can hide a difference:
    // -47/20 is -2.35 and 469/200 is 2.345. The brackets hold the flags, and the order follows the
    // calls above.
    const std::vector<std::string> erwartet = {"-47/20[]", "-117/50[]", "-47/20[]", "3[]",    "-5/2[]",
                                               "-13/5[]",  "469/200[]", "51/20[]",  "5/2[]", "0[go]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

std::string zaehle(const std::vector<Wert>& werte,
                   const std::function<OXARationalNumber(RuntimeController&, const IterationState&)>& f)
{
    // Each case gets a form of its own, so values of one row of the table cannot leak into the
    // next. The operation runs inside berechne, where the context is available, and what comes out
    // is plain text.
    Lauf lauf(werte);
    return lauf.berechne<std::string>([&](RuntimeController& ctx) { return zahl(f(ctx, zustand(3))); });
}

TEST(WeitereRegelOperationenTest, CountsOfGivenAndEqualValues)
{
    using F = std::function<OXARationalNumber(RuntimeController&, const IterationState&)>;
    // The two ranges differ in their upper bound alone. The forms here have three rows, so 1..3
    // fits exactly while 1..99 has to be narrowed to the rows present. That narrowing is enough to
    // add the flag 'g' to a result.
    const auto ueberAlle = [](const char* name) { return feldBereich(name, 3, 1, 1, 99); };
    const auto ueberDrei = [](const char* name) { return feldBereich(name, 3, 1, 1, 3); };
    struct Fall {
        const char* was;
        std::vector<Wert> werte;
        F f;
        const char* erwartet;
    };
    // The lambdas with [&] refer to the two range helpers above, so the table has to stay in the
    // same scope as they do. The cases with " 2,00" or " 1,00" rely on the leading blank making
    // the value erroneous. The whole result then becomes "0[f]" instead of a count over the
    // remaining rows.
    const Fall faelle[] = {
        {"given over 1..99: fewer than could be", zeilen("E3300202", {"a", "", "c"}),
         [&](RuntimeController& c, const IterationState& s) { return c.anzahlAngegeben(s, {ueberAlle("E3300202")}); },
         "2[g]"},
        {"given, one single field", {{"/USt2A/Allg/E3000801", {1, 1, 1}, "a"}},
         [](RuntimeController& c, const IterationState& s) { return c.anzahlAngegeben(s, {feld("E3000801", 3)}); },
         "1[]"},
        {"given, no reference", {},
         [](RuntimeController& c, const IterationState& s) { return c.anzahlAngegeben(s, {}); }, "0[]"},
        {"given, an erroneous occurrence", zeilen("E3300201", {"1,00", " 2,00", "3,00"}),
         [&](RuntimeController& c, const IterationState& s) { return c.anzahlAngegeben(s, {ueberDrei("E3300201")}); },
         "0[f]"},
        {"equal texts, exact range", zeilen("E3300202", {"a", "b", "a"}),
         [&](RuntimeController& c, const IterationState& s) {
             // Rows 1 and 3 match and row 2 holds another text. All rows of the range are present
             // and filled, so the count of 2 carries no flag.
             return c.anzahlGleich(std::string("a"), s, {ueberDrei("E3300202")});
         },
         "2[]"},
        {"equal texts, narrowed range", zeilen("E3300202", {"a", "b", "a"}),
         [&](RuntimeController& c, const IterationState& s) {
             // The same form as in the case before, with every row filled. The 'g' therefore comes
             // from the range of 99 and not from the content of a row.
             return c.anzahlGleich(std::string("a"), s, {ueberAlle("E3300202")});
         },
         "2[g]"},
        {"equal texts, an empty row may match", zeilen("E3300202", {"a", "", "a"}),
         [&](RuntimeController& c, const IterationState& s) {
             // Here the range fits, but row 2 is empty and could still turn out to be "a". The
             // count of 2 is a lower bound, hence the 'g'.
             return c.anzahlGleich(std::string("a"), s, {ueberDrei("E3300202")});
         },
         "2[g]"},
        {"equal numbers", zeilen("E3300201", {"1,00", "2,00", "1,00"}),
         [&](RuntimeController& c, const IterationState& s) {
             // The comparison is by number and not by spelling: "1,00" in the form equals the
             // rational 1.
             return c.anzahlGleich(OXARationalNumber("1"), s, {ueberDrei("E3300201")});
         },
         "2[]"},
        // Rows are the last index: the fields of this form have one row each.
        {"highest filled row", {{"/USt2A/Allg/E3000801", {1, 1, 1}, "a"}},
         [](RuntimeController& c, const IterationState& s) { return c.hoechsteBelegteZeile(s, {feld("E3000801", 3)}); },
         "1[]"},
        {"highest filled row of an empty field", {{"/USt2A/Allg/E3000601", {1, 1, 1}, "1,00"}},
         [](RuntimeController& c, const IterationState& s) { return c.hoechsteBelegteZeile(s, {feld("E3000801", 3)}); },
         "0[g]"},
        {"highest filled row, an erroneous occurrence", {{"/USt2A/Allg/E3000601", {1, 1, 1}, " 1,00"}},
         [](RuntimeController& c, const IterationState& s) { return c.hoechsteBelegteZeile(s, {feld("E3000601", 3)}); },
         "0[f]"},
        {"sum of products, exact range", zeilen("E3300201", {"1,00", "2,00", "3,00"}),
         [&](RuntimeController& c, const IterationState& s) {
             // Passing the same range twice multiplies each row by itself: 1*1 + 2*2 + 3*3 = 14.
             return c.summeDerProdukte(s, {ueberDrei("E3300201"), ueberDrei("E3300201")});
         },
         "14[]"},
        {"sum of products, narrowed range", zeilen("E3300201", {"1,00", "2,00", "3,00"}),
         [&](RuntimeController& c, const IterationState& s) {
             // The sum is still 14, but narrowing the range marks it with 'g' and also with 'k',
             // which the counts over a narrowed range do not get.
             return c.summeDerProdukte(s, {ueberAlle("E3300201"), ueberAlle("E3300201")});
         },
         "14[gk]"},
        {"sum of products, an erroneous factor", zeilen("E3300201", {"1,00", " 2,00", "3,00"}),
         [&](RuntimeController& c, const IterationState& s) {
             // The erroneous second row voids the sum. The result is 0 with 'f', not the 1 + 9 =
             // 10 of the two usable rows.
             return c.summeDerProdukte(s, {ueberDrei("E3300201"), ueberDrei("E3300201")});
         },
         "0[f]"},
    };
    for (const Fall& f : faelle) {
        // A mismatch is reported with the description of the case, and the loop goes on, so one
        // run shows all the rows that fail.
        EXPECT_EQ(zaehle(f.werte, f.f), f.erwartet) << f.was;
    }
}

TEST(WeitereRegelOperationenTest, PresenceOfSingleValues)
{
    Lauf lauf({});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        std::vector<std::string> namen;
        // Three of the four texts are empty and differ in their flags alone. With the first flag
        // set, being given is undecided; with the second set, the text counts as given although it
        // is empty; with neither, it is not given.
        for (const OXAString& t : {OXAString("x", false, false), OXAString("", true, false), OXAString("", false, true),
                                   OXAString("", false, false)}) {
            // The pair is printed as empty/given. The two are not opposites: the third text yields
            // "WAHR/WAHR", so neither may be replaced by the negation of the other.
            namen.push_back(std::string(name(ctx.isLeer(t))) + "/" + name(ctx.isAngegeben(t)));
        }
        return namen;
    });
    EXPECT_EQ(ergebnisse, (std::vector<std::string>{"FALSCH/WAHR", "WAHR/UNBESTIMMT", "WAHR/WAHR", "WAHR/FALSCH"}));
}

TEST(WeitereRegelOperationenTest, OneOfAndNoneOfTheValuesAndTexts)
{
    // E3000602 is deliberately left out of the form. It serves below as the empty field for the
    // number operations and for the text operations.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "2,00"}, {"/USt2A/Allg/E3000801", {1, 1, 1}, "abc"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const OXARationalNumber eins("1");
        const OXARationalNumber zwei("2");
        const OXARationalNumber drei("3");
        // The value is 2 and would match the field, but one of its flags is set. "One of" then
        // answers UNBESTIMMT instead of WAHR, while "none of" still answers WAHR.
        const OXARationalNumber zweiUnsicher(2, false, true, false, false);
        const OXARationalNumber& fehlerhaft = OXARationalNumber::fehlerhafteNull();
        const OXAString x("x", false, false);
        const OXAString abc("abc", false, false);
        const RtInternalIdentifier z = allg("E3000601");
        const RtInternalIdentifier t = allg("E3000801");
        // For an empty field both "one of" and "none of" are WAHR, whatever the list holds: there
        // is no value that could break the rule.
        const RtInternalIdentifier leer = allg("E3000602");
        const IterationState s = zustand(3);
        return std::vector<std::string>{
            name(ctx.isEinerDerWerte(z, {eins, zwei})),
            name(ctx.isEinerDerWerte(z, {eins, drei})),
            name(ctx.isEinerDerWerte(z, {eins, fehlerhaft})),
            name(ctx.isEinerDerWerte(z, {zweiUnsicher})),
            name(ctx.isEinerDerWerte(leer, {eins})),
            name(ctx.isEinerDerWerte(s, feld("E3000601", 3), {zwei})),
            name(ctx.isKeinerDerWerte(z, {zwei})),
            name(ctx.isKeinerDerWerte(z, {eins, drei})),
            name(ctx.isKeinerDerWerte(z, {zweiUnsicher, fehlerhaft})),
            name(ctx.isKeinerDerWerte(leer, {zwei})),
            name(ctx.isEinerDerTexte(t, {x, abc})),
            name(ctx.isEinerDerTexte(t, {x})),
            name(ctx.isEinerDerTexte(t, {x, OXAString::fehlerhafterText()})),
            name(ctx.isEinerDerTexte(t, {OXAString::unbekannterText(), OXAString::fehlerhafterText()})),
            name(ctx.isEinerDerTexte(leer, {x})),
            name(ctx.isKeinerDerTexte(t, {abc})),
            name(ctx.isKeinerDerTexte(s, feld("E3000801", 3), {x})),
            name(ctx.isKeinerDerTexte(leer, {x})),
        };
    });
    // The entries are matched to the calls by position, so a new call needs its result at the same
    // place. The first ten belong to the numbers, the last eight to the texts. An erroneous list
    // entry turns a missing match into WAHR: {1, erroneous} against 2,00 passes where {1, 3}
    // fails. A list of an unknown and an erroneous text stays UNBESTIMMT.
    const std::vector<std::string> erwartet = {
        "WAHR", "FALSCH", "WAHR", "UNBESTIMMT", "WAHR", "WAHR", "FALSCH", "WAHR",   "WAHR",
        "WAHR", "WAHR",   "FALSCH", "WAHR",   "UNBESTIMMT", "WAHR", "FALSCH", "WAHR", "WAHR",
    };
    EXPECT_EQ(ergebnisse, erwartet);
}

TEST(WeitereRegelOperationenTest, PredefinedTypesOfFilledFields)
{
    // The expectation for the negated check is a column of its own because it does not follow from
    // the other one: an empty field passes both.
    struct Fall {
        const char* wert;
        const char* typ;
        const char* ist;
        const char* istNicht;
    };
    // The first two numbers differ in their last digit alone, 1 against 2, so the second has the
    // right shape and fails on its check digits.
    const Fall faelle[] = {
        {"DE02120300000000202051", "IBAN", "WAHR", "FALSCH"},
        {"DE02120300000000202052", "IBAN", "FALSCH", "WAHR"},
        {"BYLADEM1001", "BIC", "WAHR", "FALSCH"},
        {"", "IBAN", "WAHR", "WAHR"},
    };
    for (const Fall& f : faelle) {
        // An empty value means the field is not put into the form at all, rather than stored as an
        // empty text. Both branches spell out the vector type because the conditional operator
        // cannot deduce one from bare braces.
        Lauf lauf(std::string(f.wert).empty() ? std::vector<Wert>{}
                                               : std::vector<Wert>{{"/USt2A/Allg/E3000801", {1, 1, 1}, f.wert}});
        const auto ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
            const IterationState s = zustand(3);
            return std::string(name(ctx.istVordefinierterTyp(s, feld("E3000801", 3), f.typ))) + "/" +
                   name(ctx.istNichtVordefinierterTyp(s, feld("E3000801", 3), f.typ));
        });
        EXPECT_EQ(ergebnis, std::string(f.ist) + "/" + f.istNicht) << f.wert << " " << f.typ;
    }
}

TEST(WeitereRegelOperationenTest, DatesWithPatternsAndTimesOfDay)
{
    // The flag anfang matters where day or month is 00. Such a part is filled from the start or
    // the end of the period: "00.00.2023" becomes 1 January or 31 December, and "00.06.2023" from
    // the end becomes 30 June. A complete date gives the same result either way.
    struct Fall {
        const char* wert;
        bool anfang;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"15.03.2023", true, "2023-03-15T00:00:00[]"},
        {"15.03.2023", false, "2023-03-15T00:00:00[]"},
        {"00.00.2023", true, "2023-01-01T00:00:00[]"},
        {"00.00.2023", false, "2023-12-31T00:00:00[]"},
        {"00.06.2023", false, "2023-06-30T00:00:00[]"},
        {"15.03.0000", true, "-[f]"},
        {"", true, "-[u]"},
    };
    // A year of 0000 cannot be filled in and makes the date erroneous, "-[f]". An empty field is
    // merely unknown, "-[u]".
    for (const Fall& f : faelle) {
        Lauf lauf(std::string(f.wert).empty() ? std::vector<Wert>{}
                                               : std::vector<Wert>{{"/USt2A/Allg/E3000801", {1, 1, 1}, f.wert}});
        const auto ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
            return datum(ctx.getDatumMitMuster(allg("E3000801"), f.anfang, "dd.MM.yyyy"));
        });
        EXPECT_EQ(ergebnis, f.erwartet) << f.wert << (f.anfang ? " from the start" : " from the end");
    }

    Lauf lauf({});
    const auto zeiten = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        // The day, 1 March 2023, must not show up in the results: getZeitAnteil keeps the time of
        // day and moves it to 1970-01-01, so that times of different days can be compared.
        const boost::posix_time::ptime punkt(boost::gregorian::date(2023, 3, 1),
                                             boost::posix_time::time_duration(13, 45, 10));
        // The second date has a value and is marked unknown; the mark survives next to the time.
        // The third has no value, and none is made up for it.
        return std::vector<std::string>{
            datum(ctx.getZeitAnteil(OXADate(punkt, false, false))),
            datum(ctx.getZeitAnteil(OXADate(punkt, true, false))),
            datum(ctx.getZeitAnteil(OXADate::unbekanntesDatum())),
        };
    });
    EXPECT_EQ(zeiten, (std::vector<std::string>{"1970-01-01T13:45:10[]", "1970-01-01T13:45:10[u]", "-[u]"}));
}

TEST(WeitereRegelOperationenTest, OverlapsOfDateRanges)
{
    // The column frei checks the field within its own list, where a single range has no partner to
    // overlap. The column freiMitSich holds the field against a list that contains it, so a filled
    // range overlaps itself and the answer is FALSCH. An empty field overlaps nothing in both.
    struct Fall {
        const char* bereich;
        const char* frei;
        const char* freiMitSich;
    };
    const Fall faelle[] = {
        {"01.01.2023-30.06.2023", "WAHR", "FALSCH"},
        {"", "WAHR", "WAHR"},
    };
    for (const Fall& f : faelle) {
        Lauf lauf(std::string(f.bereich).empty()
                      ? std::vector<Wert>{}
                      : std::vector<Wert>{{"/USt2A/Allg/E3000901", {1, 1, 1}, f.bereich}});
        const auto ergebnis = lauf.berechne<std::string>([](RuntimeController& ctx) {
            const IterationState s = zustand(3);
            return std::string(name(ctx.isUeberschneidungsfrei(s, {feld("E3000901", 3)}))) + "/" +
                   name(ctx.isUeberschneidungsfreiMit(s, feld("E3000901", 3), {feld("E3000901", 3)}));
        });
        EXPECT_EQ(ergebnis, std::string(f.frei) + "/" + f.freiMitSich) << f.bereich;
    }
}

TEST(WeitereRegelOperationenTest, RowsAndGapsOfTheRepeatedGroup)
{
    // The member zeile sets the current row for the first check alone. The second looks at the
    // whole range, so its expectation is the same for each row of one form.
    struct Fall {
        std::vector<std::string> werte;
        int zeile;
        const char* nichtAufsteigend;
        const char* zweiteEbeneLuecke;
    };
    // In {"a", "", "c"} row 3 is in doubt because the row before it is empty, while the empty row
    // 2 itself passes. The gap check finds that hole and says WAHR. Without a hole it says
    // UNBESTIMMT and not FALSCH.
    const Fall faelle[] = {
        {{"a", "", "c"}, 3, "UNBESTIMMT", "WAHR"},
        {{"a", "", "c"}, 2, "WAHR", "WAHR"},
        {{"a", "b", "c"}, 3, "WAHR", "UNBESTIMMT"},
        {{"a", "b", "c"}, 1, "WAHR", "UNBESTIMMT"},
        {{"a", "b"}, 2, "WAHR", "UNBESTIMMT"},
    };
    for (const Fall& f : faelle) {
        // The filler field written by zeilen keeps row 2 in existence. The case is thus an empty
        // field within a present row, not a missing row.
        Lauf lauf(zeilen("E3300202", f.werte));
        const auto ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
            return std::string(name(ctx.zeilenNichtAufsteigend(zeile(f.zeile), {dieseZeile("E3300202")}))) + "/" +
                   name(ctx.hatZweiteEbeneLuecke(zustand(3), {feldBereich("E3300202", 3, 1, 1, 99)}));
        });
        EXPECT_EQ(ergebnis, std::string(f.nichtAufsteigend) + "/" + f.zweiteEbeneLuecke)
            << f.werte.size() << " rows, row " << f.zeile;
    }
}

TEST(WeitereRegelOperationenTest, ValuesInTheValuesOfOtherFields)
{
    // A: the single text field E3000801 (or the amount E3000601); B: the rows of /FV/Liste.
    const std::vector<FieldReference> text = {feld("E3000801", 3)};
    // The table below stores references to these vectors, so they have to outlive it. This one is
    // also recognised by its address further down; an equal copy in a row of the table would be
    // taken for a text case.
    const std::vector<FieldReference> betrag = {feld("E3000601", 3)};
    const std::vector<FieldReference> dreiTexte = {feldBereich("E3300202", 3, 1, 1, 3)};
    const std::vector<FieldReference> alleTexte = {feldBereich("E3300202", 3, 1, 1, 99)};
    // The bound of 2 equals the number of amounts in the cases that use it. With a larger one the
    // range would be narrowed and a missing match could become UNBESTIMMT, as it does for the 99
    // rows above.
    const std::vector<FieldReference> zweiBetraege = {feldBereich("E3300201", 3, 1, 1, 2)};
    struct Fall {
        const char* a;
        std::vector<std::string> b;
        const std::vector<FieldReference>& refsA;
        const std::vector<FieldReference>& refsB;
        const char* einer;
        const char* keiner;
        const char* alle;
    };
    const Fall faelle[] = {
        {"b", {"a", "b", "c"}, text, dreiTexte, "WAHR", "FALSCH", "WAHR"},
        {"x", {"a", "b", "c"}, text, dreiTexte, "FALSCH", "WAHR", "FALSCH"},
        // A empty: doubt for "one of", nothing to test for the others.
        {"", {"a", "b", "c"}, text, dreiTexte, "UNBESTIMMT", "WAHR", "WAHR"},
        // B narrowed from 99 rows: the collection may be incomplete, except for "none of".
        {"x", {"a", "b", "c"}, text, alleTexte, "UNBESTIMMT", "WAHR", "UNBESTIMMT"},
        {"b", {"a", "b", "c"}, text, alleTexte, "WAHR", "FALSCH", "WAHR"},
        // An empty row of B: the collection may be incomplete for "one of" and "all in".
        {"x", {"a", "", "c"}, text, dreiTexte, "UNBESTIMMT", "WAHR", "UNBESTIMMT"},
        // A row of B that is not usable (a tab is no allowed character) decides "one of" and "all in".
        {"x", {"a", "b\tc", "c"}, text, dreiTexte, "WAHR", "WAHR", "WAHR"},
        // A number field compares numbers: 2,00 is 2 in either spelling of B.
        {"2,00", {"1,00", "2,00"}, betrag, zweiBetraege, "WAHR", "FALSCH", "WAHR"},
        {"3,00", {"1,00", "2,00"}, betrag, zweiBetraege, "FALSCH", "WAHR", "FALSCH"},
    };
    for (const Fall& f : faelle) {
        // Compares addresses, not contents. The result selects which field of the repeated group
        // is filled and which single field receives A.
        const bool istBetrag = &f.refsA == &betrag;
        std::vector<Wert> werte = zeilen(istBetrag ? "E3300201" : "E3300202", f.b);
        // An empty A is left out of the form, so the operations meet an unfilled field.
        if (*f.a != '\0') {
            werte.push_back({istBetrag ? "/USt2A/Allg/E3000601" : "/USt2A/Allg/E3000801", {1, 1, 1}, f.a});
        }
        Lauf lauf(werte);
        const auto ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
            const IterationState s = zustand(3);
            // The three answers are joined in the order one of, none of, all in. As A is a single
            // value here, "one of" and "all in" differ just when A is empty.
            return std::string(name(ctx.einerDerWerteIn(s, f.refsA, f.refsB))) + "/" +
                   name(ctx.keinerDerWerteIn(s, f.refsA, f.refsB)) + "/" + name(ctx.alleWerteIn(s, f.refsA, f.refsB));
        });
        EXPECT_EQ(ergebnis, std::string(f.einer) + "/" + f.keiner + "/" + f.alle) << "A " << f.a;
    }

    // The second half replaces the fields of B by fixed sets. The last argument decides how
    // definite the answer is: "y" is not in the text field, which gives FALSCH with true and
    // UNBESTIMMT with false. With false even the match of "b" leaves "none of" at UNBESTIMMT. An
    // empty list for A finds no match and gives FALSCH.
    Lauf lauf({{"/USt2A/Allg/E3000801", {1, 1, 1}, "b"}, {"/USt2A/Allg/E3000601", {1, 1, 1}, "2,00"}});
    const auto mitMengen = lauf.berechne<std::vector<std::string>>([&](RuntimeController& ctx) {
        const IterationState s = zustand(3);
        // The set needs ZahlOrdnung as its ordering for numbers. Its 2 matches the amount "2,00"
        // from the form.
        const std::set<OXARationalNumber, ZahlOrdnung> zahlen = {OXARationalNumber("2")};
        return std::vector<std::string>{
            name(ctx.einerDerWerteIn(s, text, std::set<std::string>{"b"}, true)),
            name(ctx.einerDerWerteIn(s, text, std::set<std::string>{"y"}, true)),
            name(ctx.einerDerWerteIn(s, text, std::set<std::string>{"y"}, false)),
            name(ctx.keinerDerWerteIn(s, text, std::set<std::string>{"b"}, false)),
            name(ctx.alleWerteIn(s, betrag, zahlen, true)),
            name(ctx.einerDerWerteIn(s, {}, std::set<std::string>{"b"}, true)),
        };
    });
    EXPECT_EQ(mitMengen,
              (std::vector<std::string>{"WAHR", "FALSCH", "UNBESTIMMT", "UNBESTIMMT", "WAHR", "FALSCH"}));
}

TEST(WeitereRegelOperationenTest, UsbIndexAndGaplessEntities)
{
    // A single first row has no gap before it, so "FV" is gapless. "UN" has no value in this form
    // at all and passes as well: absence does not count as a gap.
    Lauf lauf({{"/FV/Liste/E3300202", {1, 1, 1}, "a"}});
    const auto ergebnis = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        return std::vector<std::string>{
            ctx.isUsbIndexKorrekt() ? "korrekt" : "nicht korrekt",
            name(ctx.isLueckenlos("FV", -2)),
            name(ctx.isLueckenlos("UN", -2)),
        };
    });
    EXPECT_EQ(ergebnis, (std::vector<std::string>{"korrekt", "WAHR", "WAHR"}));
}

} // namespace
} // namespace ctxtest
