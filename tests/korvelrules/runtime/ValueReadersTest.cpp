// Reading values through the rule context and folding them over repeated occurrences.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "RuleContextFixture.h"
#include "korvelrules/formats/Utf8Text.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"
#include "korvelrules/runtime/KonstantesDatum.h"

namespace ctxtest {
namespace {

using boost::posix_time::ptime;

// The letters are appended in the fixed order f, u, o, so results can be compared as plain
// strings. A value with content and no marks gives an empty string; one that is unknown and has no
// content gives "uo".
std::string flags(const OXAValue& v)
{
    std::string s;
    if (v.isFehlerhaft()) s += 'f';
    if (v.isUnbekannt()) s += 'u';
    if (!v.hasWert()) s += 'o';
    return s;
}

// The quotes keep an empty text visible: '' followed by [uo] tells an unknown text from an
// erroneous one, which prints [fo].
std::string text(const OXAString& t)
{
    return "'" + t.getText() + "'[" + flags(t) + "]";
}

// The point in time is read only when the date has a value; otherwise a dash takes its place. The
// flags follow in both cases, so "-[uo]" and "-[o]" stay distinguishable.
std::string datum(const OXADate& d)
{
    return (d.hasWert() ? boost::posix_time::to_simple_string(d.getZeitpunkt()) : std::string("-")) + "[" +
           flags(d) + "]";
}

// All three indexes are fixed at 1, so a value can be read with this identifier alone, without an
// iteration state.
RtInternalIdentifier allg(const char* name)
{
    return RtInternalIdentifier(name, {1, 1, 1}, -2);
}

TEST(ValueReaderTest, TextsAndNumbersCarryTheStateOfTheirOccurrence)
{
    // The leading blank in " 1,00" is deliberate input: the occurrence exists but is read as
    // erroneous, which is where the f marks below come from.
    Lauf lauf({{"/USt2A/Allg/E3000801", {1, 1, 1}, "abc"},
               {"/USt2A/Allg/E3000601", {1, 1, 1}, "1234,50"},
               {"/USt2A/Allg/E3000602", {1, 1, 1}, " 1,00"},
               {"/FV/Liste/E3300201", {1, 1, 1}, "0,00"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        // The state has three levels, matching the 3 given to feld. E4000101 is read with 2 in
        // both places instead.
        const IterationState s = zustand(3);
        return std::vector<std::string>{
            text(ctx.getString(s, feld("E3000801", 3))),
            text(ctx.getString(feld("E4000101", 2), zustand(2))),
            text(ctx.getString(allg("E3000602"))),
            zahl(ctx.getZahl(s, feld("E3000601", 3))),
            zahl(ctx.getZahl(s, feld("E3000602", 3))),
            // Empty: 0 without content that may be larger, and smaller only when negatives are allowed.
            zahl(ctx.getZahl(RtInternalIdentifier("E3300201", {1, 2, 1}, -2))),
            zahl(ctx.getZahl(RtInternalIdentifier("E3000602", {1, 1, 2}, -2))),
            // A stored 0 is a value.
            zahl(ctx.getZahl(RtInternalIdentifier("E3300201", {1, 1, 1}, -2))),
            ctx.getWertText(allg("E3000602")),
            ctx.getWertText(allg("E3000601")),
            zahl(ctx.getZahlMitFormat(allg("E3000801"))),
            text(ctx.alsText("x")),
        };
    });
    // Entries match the calls above by position. 1234,50 prints as the reduced fraction 2469/2,
    // while the stored 0,00 stays 0/100 and carries no o. The marked " 1,00" yields an empty text
    // and 0[fo], and its getWertText is empty too. "abc" read by getZahlMitFormat gives a plain 0
    // without any mark.
    const std::vector<std::string> erwartet = {
        "'abc'[]",      "''[uo]",       "''[fo]",  "2469/2[]", "0[fo]", "0[go]",
        "0[gko]",       "0/100[]",      "",        "1234,50",  "0[]",   "'x'[]",
    };
    EXPECT_EQ(ergebnisse, erwartet);
}

// A fixed reference carrying a field number reads through its compact key: right, wrong
// and no numbers, a marked field and an empty one read as the occurrence itself does.
TEST(ValueReaderTest, FixedReferencesWithFieldNumbersReadAsTheirOccurrences)
{
    // Three states are stored: a good amount, a marked one and one in the wrong format. E3000701
    // is left out on purpose and serves as the empty field.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "1234,50"},
               {"/USt2A/Allg/E3000602", {1, 1, 1}, " 1,00"},
               {"/FV/Liste/E3300201", {1, 1, 1}, "7"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        std::vector<std::string> out;
        // The second member is passed to setFeldNummer as the field's own number. The inner loop
        // derives a wrong number from it by adding 1 and uses -1 for no number.
        const std::vector<std::pair<const char*, int>> felder{
            {"E3000601", 1}, {"E3000602", 2}, {"E3300201", 7}, {"E3000701", 3}};
        for (const auto& [name, eigene] : felder) {
            const RtInternalIdentifier id(name, {1, 1, 1}, -2);
            // Every index is added as a single fixed value, so the finished reference names one
            // occurrence, the same one as id.
            const auto referenz = [&](int nummer) {
                return FieldReferenceBuilder().setName(name).setIstFeld(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
                    .setFeldNummer(nummer)
                    .build();
            };
            // The sum without a field number is the yardstick: the sums with the right and the
            // wrong number must print exactly the same.
            const std::string summeOhneNummer = zahl(ctx.summe(IterationState(), {referenz(-1)}));
            for (const int nummer : {eigene, eigene + 1, -1}) {
                const FieldReference ref = referenz(nummer);
                // Without a fixed identifier the comparisons below would not exercise the reading
                // of fixed references at all, so its presence is checked first.
                EXPECT_NE(ref.getFesteKennung(), nullptr);
                // An empty iteration state is enough here because no index of the reference
                // depends on an iteration. A wrong number must not change the value or its marks.
                EXPECT_EQ(zahl(ctx.getZahl(id)), zahl(ctx.getZahl(IterationState(), ref))) << name << " " << nummer;
                EXPECT_EQ(summeOhneNummer, zahl(ctx.summe(IterationState(), {ref}))) << name << " " << nummer;
            }
            // The two halves differ in the o mark: a single read of an erroneous field gives
            // 0[fo], its sum 0[f], because the sum has content even when its operand has none.
            out.push_back(zahl(ctx.getZahl(IterationState(), referenz(eigene))) + " " + summeOhneNummer);
        }
        return out;
    });
    // "7" lacks the amount's decimal places: a formal error, as the marked " 1,00".
    const std::vector<std::string> erwartet = {"2469/2[] 2469/2[]", "0[fo] 0[f]", "0[fo] 0[f]", "0[gko] 0[gk]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

// A number read straight from the stored text is the number of that text as a value,
// whatever the text holds, also past 64 bits or with a NUL byte.
TEST(ValueReaderTest, NumbersReadFromTheStoreEqualTheNumbersOfTheirTexts)
{
    // The last text needs its explicit length of 3, or construction would stop at the NUL. Its
    // literal is split because "\02" would be read as one octal escape instead of a NUL followed
    // by the digit 2.
    const std::vector<std::string> texte = {"1234,50", "-0,5", "0", "007", "1.000,25", "abc", "-",
                                            "99999999999999999999999", "0,00000000000000000000000000001",
                                            std::string(5000, '9'), std::string("1\0" "2", 3)};
    for (const std::string& wert : texte) {
        // A fresh run is made for each text since they all occupy the same occurrence of E3000601.
        Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, wert}});
        // The first string comes from reading the number directly, the second from fetching the
        // text and converting it. Both happen in the same context, so only the way of reading
        // differs.
        const auto [ist, soll] = lauf.berechne<std::pair<std::string, std::string>>([](RuntimeController& ctx) {
            // The exclamation mark adds the invalid state of the inner number to the comparison;
            // two results that print the same number but differ in validity would otherwise pass
            // as equal.
            const auto beide = [](const OXARationalNumber& z) {
                return zahl(z) + (z.getZahl().isUngueltig() ? "!" : "");
            };
            const RtInternalIdentifier id = allg("E3000601");
            return std::make_pair(beide(ctx.getZahl(id)), beide(OXARationalNumber(ctx.getString(id), nullptr)));
        });
        // Only the first 40 bytes are shown on failure, which keeps the text of 5000 nines from
        // flooding the message.
        EXPECT_EQ(ist, soll) << wert.substr(0, 40);
    }
}

TEST(ValueReaderTest, PartsOfTextsCountCodePoints)
{
    // The first two bytes are one character, Ä, so the text has 5 code points in 6 bytes. The
    // literal is split after \x84 because the following B, 1 and 2 are hex digits and would be
    // drawn into the escape.
    Lauf lauf({{"/USt2A/Allg/E3000801", {1, 1, 1}, "\xC3\x84" "B12X"}, {"/UN/E4000101", {1, 1}, "DE1234X"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const RtInternalIdentifier a = allg("E3000801");
        const RtInternalIdentifier un("E4000101", {1, 1}, -2);
        // Nothing is stored for this field, so it shows how an unknown text passes through the
        // same calls.
        const RtInternalIdentifier leer = allg("E3000701");
        return std::vector<std::string>{
            text(ctx.getTeilString(a, 0, 2)),       text(ctx.getTeilString(a, 0, 6)),
            text(ctx.getTeilString(a, 3, 2)),       text(ctx.getTeilString(a, -1, 2)),
            text(ctx.getTeilString(leer, 0, 2)),    zahl(ctx.getZahlAusTeilString(un, 2, 6)),
            zahl(ctx.getZahlAusTeilString(a, 2, 4)), zahl(ctx.getZahlAusTeilString(a, 0, 2)),
            zahl(ctx.getZahlAusTeilString(leer, 0, 2)), zahl(ctx.getZahlAusTeilString(a, 1, 1)),
            zahl(ctx.getLaenge(a)),                 zahl(ctx.getLaenge(leer)),
        };
    });
    // The second position is an exclusive end: 0 to 2 gives ÄB, and 2 to 6 of DE1234X gives 1234.
    // An end of 6 exceeds the 5 code points and yields an empty text, not a shortened one; a
    // reversed range or a negative start does the same. As numbers, ÄB and the empty range 1 to 1
    // give 0 without marks, whereas the unknown text gives 0[g].
    const std::vector<std::string> erwartet = {
        "'\xC3\x84" "B'[]", "''[o]", "''[o]", "''[o]", "''[uo]", "1234[]",
        "12[]",              "0[]",   "0[g]",  "0[]",   "5[]",    "0[g]",
    };
    EXPECT_EQ(ergebnisse, erwartet);
}

// A part of a text is what reading code point by code point gives, whether the text is
// of single bytes or holds characters of several bytes.
TEST(ValueReaderTest, PartsOfTextsOfSingleBytesAsOfAnyOther)
{
    // Three texts consist of single bytes; the others mix in characters of two, three and four
    // bytes, so byte positions and code point positions drift apart.
    const std::vector<std::string> texte = {"2023", "DE1234X", "a b~", "\xC3\x84" "B12X", "12\xF0\x9F\x98\x80",
                                            "M\xC3\xBCller \xE2\x82\xAC 5"};
    for (const std::string& wert : texte) {
        Lauf lauf({{"/USt2A/Allg/E3000801", {1, 1, 1}, wert}});
        const auto [ist, soll] = lauf.berechne<std::pair<std::vector<std::string>, std::vector<std::string>>>(
            [&](RuntimeController& ctx) {
                std::vector<std::string> a;
                std::vector<std::string> b;
                const OXAString ganz = ctx.getString(allg("E3000801"));
                // The 110 pairs include negative, reversed and empty ranges, and for the shorter
                // texts also ends beyond the last character.
                for (int von = -1; von <= 8; ++von) {
                    for (int bis = -1; bis <= 9; ++bis) {
                        a.push_back(text(ctx.getTeilString(allg("E3000801"), von, bis)));
                        std::string teil;
                        // The order of the tests matters: the sign and order checks come before
                        // the casts to unsigned, where -1 would turn into a huge number. An end
                        // equal to the length is still accepted, so "2023" can be read from 0 to
                        // 4.
                        if (von >= 0 && bis >= von && !ganz.getText().empty() &&
                            utf8Length(ganz.getText()) >= static_cast<unsigned>(bis)) {
                            // utf8Substring takes a start and a count, while getTeilString takes a
                            // start and an end, hence the difference: 2 to 5 becomes start 2,
                            // count 3.
                            teil = utf8Substring(ganz.getText(), static_cast<unsigned>(von),
                                                 static_cast<unsigned>(bis - von));
                        }
                        // A part takes over the unknown and erroneous marks of the whole text, and
                        // a refused range becomes an empty text with those same marks.
                        b.push_back(text(OXAString(teil, ganz.isUnbekannt(), ganz.isFehlerhaft())));
                    }
                }
                return std::make_pair(a, b);
            });
        EXPECT_EQ(ist, soll) << wert;
    }
}

TEST(ValueReaderTest, LongValuesOfThreeAndFourByteCharacters)
{
    // The text grows to 50000 + 49999 = 99999 code points in 349996 bytes, so a length counted in
    // bytes could not be mistaken for the right one.
    std::string wert;
    for (int i = 0; i < 50000; ++i) {
        wert += "\xE2\x82\xAC"; // euro sign
    }
    for (int i = 0; i < 49999; ++i) {
        wert += "\xF0\x9F\x98\x80"; // four bytes
    }
    Lauf lauf({{"/USt2A/Allg/E3000811", {1, 1, 1}, wert}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const RtInternalIdentifier id = allg("E3000811");
        return std::vector<std::string>{
            zahl(ctx.getLaenge(id)),
            text(ctx.getTeilString(id, 49999, 50001)),
            text(ctx.getTeilString(id, 0, 100000)),
            zahl(ctx.getZahlAusTeilString(id, 0, 99999)),
            name(ctx.vergleicheMuster(12, ctx.getString(id), "\\x{20AC}+\\x{1F600}+")),
        };
    });
    // The part from 49999 to 50001 straddles the change of character width: the last euro sign and
    // the first four-byte character. An end of 100000 is one past the length and gives an empty
    // text, while 99999 takes in the whole text, which is no number and reads as 0. The pattern
    // needs both runs in this order.
    const std::vector<std::string> erwartet = {"99999[]", "'\xE2\x82\xAC\xF0\x9F\x98\x80'[]", "''[o]", "0[]",
                                               "WAHR"};
    EXPECT_EQ(ergebnisse, erwartet);
}

TEST(ValueReaderTest, DatesOfDateFieldsTextsAndRanges)
{
    // Besides plain dates there is a day 00, a range with days, a range of months only and a text
    // that is no date.
    Lauf lauf({{"/USt2A/Allg/E3000701", {1, 1, 1}, "29.02.2024"},
               {"/USt2A/Allg/E3000901", {1, 1, 1}, "01.02.2023-30.06.2023"},
               {"/USt2A/Allg/E3001001", {1, 1, 1}, "00.05.2023"},
               {"/USt2A/Allg/E3001101", {1, 1, 1}, "02.2024-02.2024"},
               {"/USt2A/Allg/E3000801", {1, 1, 1}, "x"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        return std::vector<std::string>{
            datum(ctx.getDatum(zustand(3), feld("E3000701", 3))),
            datum(ctx.getDatum(allg("E3000801"))),
            datum(ctx.getDatum(RtInternalIdentifier("E3000701", {1, 1, 2}, -2))),
            datum(ctx.getDatum(allg("E3001001"))),
            datum(ctx.getDatumBereichBeginn(allg("E3000901"))),
            datum(ctx.getDatumBereichEnde(allg("E3000901"))),
            datum(ctx.getDatumBereichEnde(RtInternalIdentifier("E3000901", {1, 1, 2}, -2))),
            datum(ctx.getDatum("24.12.", "dd.MM.")),
            datum(ctx.getDatum("", "dd.MM.yyyy")),
            datum(ctx.getDatum("31.02.2023", "dd.MM.yyyy")),
            datum(ctx.getHeute()),
            datum(ctx.getBezugszeitpunkt()),
            datum(ctx.getZeitraumBeginn()),
            // Without days the start is the first, the end the last day of its month.
            datum(ctx.getDatumBereichBeginn(allg("E3001101"))),
            datum(ctx.getDatumBereichEnde(allg("E3001101"))),
        };
    });
    // The text "x" gives "-[o]", a repetition that was not stored "-[uo]". Day 00 is read as the
    // first of May. "24.12." gets the year 2023, which is that of getZeitraumBeginn and not the
    // 2024 of getHeute. The 31st of February gives no date instead of rolling over into March.
    // getHeute is at midnight, getBezugszeitpunkt keeps 14:30.
    const std::vector<std::string> erwartet = {
        "2024-Feb-29 00:00:00[]", "-[o]",  "-[uo]",  "2023-May-01 00:00:00[]", "2023-Feb-01 00:00:00[]",
        "2023-Jun-30 00:00:00[]", "-[uo]", "2023-Dec-24 00:00:00[]", "-[o]", "-[o]", "2024-Mar-15 00:00:00[]",
        "2024-Mar-15 14:30:00[]", "2023-Jan-01 00:00:00[]", "2024-Feb-01 00:00:00[]", "2024-Feb-29 00:00:00[]",
    };
    EXPECT_EQ(ergebnisse, erwartet);
}

// A date constant read once gives what reading its text on every evaluation gives, in
// every reference year, leap days and texts that are no date included.
TEST(ValueReaderTest, DateConstantsReadOnceEqualTheirTextReadEachTime)
{
    // The list mixes patterns with and without a year, a day or a time, and texts that do not fit
    // their pattern or name no existing day, such as 31.04.
    const std::vector<std::pair<std::string, std::string>> konstanten = {
        {"01.01.", "dd.MM."},     {"31.12.", "dd.MM."},         {"29.02.", "dd.MM."},     {"31.04.", "dd.MM."},
        {"24.12", "dd.MM"},       {"05.", "MM."},               {"", "dd.MM."},           {"1.1.", "dd.MM."},
        {"xx.01.", "dd.MM."},     {"15.06.2021", "dd.MM.yyyy"}, {"29.02.2023", "dd.MM.yyyy"},
        {"12:30", "HH:mm"},       {"01.01. 12:00", "dd.MM. HH:mm"},
    };
    for (const auto& k : konstanten) {
        // One object answers for every year in the loop, so a result wrongly carried over from one
        // year to the next would show: 29.02. exists in 2024 but not in 2023.
        const KonstantesDatum konstante(k.first, k.second);
        // 2000 and 2024 are leap years, 1900 is not, being divisible by 100 but not by 400. 1399
        // lies just below 1400, the first year Boost's calendar accepts, and 10000, 0 and -5 are
        // out of range as well.
        for (int jahr : {2000, 2023, 2024, 1900, 1399, 9999, 10000, 0, -5}) {
            // An empty text is expected to be the empty date without being parsed; the other texts
            // are parsed afresh for each year.
            const OXADate erwartet = k.first.empty()
                                         ? OXADate::leeresDatum()
                                         : OXADate(TeilbekanntesDatum(k.first, k.second).parseDateWithYear(jahr),
                                                   false, false);
            EXPECT_EQ(konstante.inJahr(jahr), erwartet) << k.first << " / " << k.second << " in " << jahr;
        }
    }
    // The second half repeats the comparison through the context, which supplies the reference
    // year itself. No stored values are needed for it.
    Lauf lauf({});
    const auto gleich = lauf.berechne<bool>([&konstanten](RuntimeController& ctx) {
        bool alle = true;
        for (const auto& k : konstanten) {
            // Both overloads of getDatum must agree for the same text and pattern. After the first
            // difference the remaining constants are skipped, because the result can no longer
            // become true.
            alle = alle && ctx.getDatum(KonstantesDatum(k.first, k.second)) == ctx.getDatum(k.first, k.second);
        }
        return alle;
    });
    EXPECT_TRUE(gleich);
}

TEST(ValueReaderTest, SequenceNumbersAndCounts)
{
    // Repetition 1 is left out and repetition 3 is erroneous, so the index of an occurrence and
    // its sequence number cannot coincide by accident.
    Lauf lauf({{"/FV/Liste/E3300201", {1, 2, 1}, "1,00"}, {"/FV/Liste/E3300201", {1, 3, 1}, " 1,00"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        return std::vector<std::string>{
            zahl(ctx.getLaufendeNummer(RtInternalIdentifier("E3300201", {1, 2, 1}, -2))),
            zahl(ctx.getLaufendeNummer(RtInternalIdentifier("E3300201", {1, 3, 1}, -2))),
            zahl(ctx.getLaufendeNummer(RtInternalIdentifier("E3300201", {1, 4, 1}, -2))),
            zahl(ctx.getLetzterIndex(RtInternalIdentifier("E3300201", {1, 2, 7}, -2))),
            zahl(ctx.anzahlContainer("FV", -2)),
            zahl(ctx.anzahlContainer("UN", -2)),
            zahl(ctx.anzahlUsb()),
        };
    });
    // Repetition 2 has sequence number 1 because it is the first one registered. The erroneous
    // repetition 3 and the absent 4 both give 0[f]. getLetzterIndex returns the 7 from the
    // identifier itself, although no such occurrence is stored. The three counts carry g: there
    // may be more than were found.
    const std::vector<std::string> erwartet = {"1[]", "0[f]", "0[f]", "7[]", "1[g]", "0[g]", "0[g]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

// ---- aggregation ---------------------------------------------------------------

std::vector<Wert> betraege(const std::string& pfad, const std::vector<std::string>& texte)
{
    std::vector<Wert> werte;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // An empty text stores nothing but still uses up its repetition: "100,00", "", "50,00"
        // fill repetitions 1 and 3. Indexes start at 1, hence the i + 1.
        if (!texte[i].empty()) {
            werte.push_back({pfad, {1, static_cast<long>(i) + 1, 1}, texte[i]});
        }
    }
    return werte;
}

// Each call builds its own run, so the cases do not influence one another. The default of 99
// reaches beyond the repetitions stored by the callers and thereby triggers the narrowing; passing
// bis sets the end exactly.
std::string summeUeber(const std::vector<std::string>& texte, int bis = 99)
{
    Lauf lauf(betraege("/FV/Liste/E3300201", texte));
    return lauf.berechne<std::string>([bis](RuntimeController& ctx) {
        return zahl(ctx.summe(zustand(3), {feldBereich("E3300201", 3, 1, 1, bis)}));
    });
}

TEST(AggregationTest, SumsOverTheRepeatedGroup)
{
    // The empty repetition 2 may hold an amount: larger, never smaller (no negatives).
    EXPECT_EQ(summeUeber({"100,00", "", "50,00"}, 3), "150[g]");
    // The range ends at the last registered repetition and has no gap, so 100 + 0.5 + 50 = 301/2
    // is certain and carries no mark.
    EXPECT_EQ(summeUeber({"100,00", "0,50", "50,00"}, 3), "301/2[]");
    // Narrowing 1..99 to the three registered repetitions counts as missing occurrences.
    EXPECT_EQ(summeUeber({"100,00", "0,50", "50,00"}), "301/2[g]");
    // The erroneous repetition lies before the last registered one and is therefore folded. It
    // turns the whole sum into 0[f]; the 150 from the other two is dropped.
    EXPECT_EQ(summeUeber({"100,00", " 1,00", "50,00"}), "0[f]");
    // An erroneous last repetition is not registered, so the narrowing leaves it out.
    EXPECT_EQ(summeUeber({"100,00", "", " 1,00"}, 3), "100[g]");
    // Nothing registered: nothing was folded, so the sum may be anything.
    EXPECT_EQ(summeUeber({}), "0[gk]");
    // The reference itself ends at 2, so the third amount is outside the request and leaves no
    // doubt about the sum: 1 + 2 = 3.
    EXPECT_EQ(summeUeber({"1,00", "2,00", "3,00"}, 2), "3[]");
}

TEST(AggregationTest, SumsAcrossReferencesAndFormats)
{
    // Only these two fields have values; E3000602 and E3000801, used below, stay empty.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "10,00"}, {"/FV/Liste/E3300201", {1, 1, 1}, "5,00"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const IterationState s = zustand(3);
        // No reference at all gives a certain 0[], whereas the maximum over one empty field gives
        // 0[gk]. ersterWertZahl passes over the empty E3000602 and returns 10, and the count of
        // different numbers is 1[g] because the empty field could still add another.
        // ersterWertString likewise skips the empty E3000801, but its result carries no mark.
        return std::vector<std::string>{
            zahl(ctx.summe(s, {feld("E3000601", 3), feldBereich("E3300201", 3, 1, 1, 99)})),
            // An empty single field whose format allows negatives: both directions.
            zahl(ctx.summe(s, {feld("E3000601", 3), feld("E3000602", 3)})),
            zahl(ctx.summe(s, {})),
            zahl(ctx.maximumZahl(s, {feld("E3000602", 3)})),
            zahl(ctx.maximumZahl(s, {feld("E3000601", 3), feldBereich("E3300201", 3, 1, 1, 99)})),
            zahl(ctx.minimumZahl(s, {feld("E3000601", 3), feldBereich("E3300201", 3, 1, 1, 99)})),
            zahl(ctx.ersterWertZahl(s, {feld("E3000602", 3), feld("E3000601", 3)})),
            zahl(ctx.anzahlVerschiedenerZahlen(s, {feld("E3000601", 3), feld("E3000602", 3)})),
            text(ctx.ersterWertString(s, {feld("E3000801", 3), feld("E3000601", 3)})),
        };
    });
    // The narrowed range of E3300201 counts as missing occurrences: the sum and the maximum may
    // be larger, the minimum smaller; the empty first field of ersterWertZahl allows negatives.
    const std::vector<std::string> erwartet = {"15[g]", "10[gk]", "0[]", "0[gk]", "10[g]",
                                               "5[k]",  "10[k]",  "1[g]", "'10,00'[]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

// This filter lets every iteration through, so no amount is lost and any uncertainty in the result
// comes from the mere presence of a filter.
class AllesFilter : public IterationFilter {
public:
    bool akzeptiert(const IterationState&) const override { return true; }
};

TEST(AggregationTest, AFilterMakesTheSumUncertainBothWays)
{
    // The reference below holds the address of this object, so it must outlive the calculation.
    const AllesFilter filter;
    Lauf lauf(betraege("/FV/Liste/E3300201", {"1,00", "2,00"}));
    const std::string ergebnis = lauf.berechne<std::string>([&](RuntimeController& ctx) {
        // The range 1 to 2 covers exactly the two stored repetitions. Narrowing therefore adds no
        // g of its own, and both marks in the result stem from the filter.
        const FieldReference ref = FieldReferenceBuilder().setName("E3300201").setIstFeld(1).setUsb(-2)
                                       .addIndex(1).addIndexBereich(1, 2).addIndex(1).setFilterKennung(&filter).build();
        return zahl(ctx.summe(zustand(3), {ref}));
    });
    EXPECT_EQ(ergebnis, "3[gk]");
}

TEST(AggregationTest, DatesAndDifferentValues)
{
    // The later date is in the field referenced first, so returning the first value and returning
    // the minimum cannot be confused.
    Lauf lauf({{"/USt2A/Allg/E3000701", {1, 1, 1}, "01.03.2023"}, {"/USt2A/Allg/E3001001", {1, 1, 1}, "15.01.2023"}});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        const IterationState s = zustand(3);
        const std::vector<FieldReference> beide{feld("E3000701", 3), feld("E3001001", 3)};
        return std::vector<std::string>{
            datum(ctx.maximumDatum(s, beide)),
            datum(ctx.minimumDatum(s, beide)),
            datum(ctx.ersterWertDatum(s, beide)),
            zahl(ctx.anzahlVerschiedenerDaten(s, beide)),
            zahl(ctx.anzahlVerschiedenerStrings(s, beide)),
            datum(ctx.maximumDatum(s, {feld("E3000701", 3), feldBereich("E3000701", 3, 2, 1, 1)})),
        };
    });
    // The first value equals the maximum, 1 March, because of the order of the references. The
    // last entry reads E3000701 twice, once as a range from 1 to 1, which leaves the maximum and
    // its marks unchanged.
    const std::vector<std::string> erwartet = {"2023-Mar-01 00:00:00[]", "2023-Jan-15 00:00:00[]",
                                               "2023-Mar-01 00:00:00[]", "2[]", "2[]", "2023-Mar-01 00:00:00[]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

TEST(AggregationTest, FoldsOfGivenValues)
{
    Lauf lauf({});
    const auto ergebnisse = lauf.berechne<std::vector<std::string>>([](RuntimeController& ctx) {
        // ZahlOrdnung treats "5" and "5,00" as the same number, so the set ends up with two
        // elements. The 7 is built with the mark for a possibly larger value.
        std::set<OXARationalNumber, ZahlOrdnung> zahlen{OXARationalNumber("5"), OXARationalNumber("5,00"),
                                                        OXARationalNumber(7, false, true, false, false)};
        // One good and one erroneous date show that the error wins over the value.
        const std::vector<OXADate> daten{OXADate(ptime(boost::gregorian::date(2023, 1, 2)), false, false),
                                         OXADate::fehlerhaftesDatum()};
        return std::vector<std::string>{zahl(ctx.maximumZahl(zahlen)), zahl(ctx.minimumZahl(zahlen)),
                                        std::to_string(zahlen.size()), datum(ctx.maximumDatum(daten)),
                                        datum(ctx.minimumDatum({}))};
    });
    // The maximum 7 keeps its g, but the minimum 5 is certain, since a 7 that may be larger cannot
    // fall below it. The erroneous date makes the maximum "-[fo]", and the minimum of no dates is
    // empty without being erroneous or unknown.
    const std::vector<std::string> erwartet = {"7[g]", "5[]", "2", "-[fo]", "-[o]"};
    EXPECT_EQ(ergebnisse, erwartet);
}

} // namespace
} // namespace ctxtest
