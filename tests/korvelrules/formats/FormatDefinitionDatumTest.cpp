/*
 * Tests the date and date range formats together with the helpers they rest on: TeilbekanntesDatum
 * for dates with unknown parts and DatumBereich for intervals. A format is built from a definition
 * struct holding the stored pattern; Pruefung then runs it on a value under optional display
 * options and keeps the error key and text for the assertions. Checking expects the display form,
 * while convert moves a value between stored and display form. Many cases sit in tables in which
 * an empty key marks a value that must be accepted.
 */
#include "korvelrules/formats/FormatDefinitionDatum.h"

#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace formattest;
using boost::posix_time::ptime;

namespace {

// The format hint is part of each of these texts, so they fit only rows whose pattern displays as
// TT.MM.JJJJ. Rows with another pattern or display order spell out their own text.
const char* const kFormatFalsch
    = "Das Datum im Feld '$/F$' ist nicht gültig. (Erforderliches Format: TT.MM.JJJJ).";
const char* const kVor1583
    = "Das Datum im Feld '$/F$' darf nicht vor dem 16.10.1583 liegen. (Erforderliches Format: TT.MM.JJJJ).";
const char* const kVor1900
    = "Das Datum im Feld '$/F$' darf nicht vor dem Jahr 1900 liegen. (Erforderliches Format: TT.MM.JJJJ).";

// One table row: the definition to build, the value to check and the expected error. key and text
// are both empty for an accepted value.
struct Fall {
    const char* muster;
    bool jahrAb1900;
    int teilbekanntheit;
    const char* value;
    const char* key;
    const char* text;
};

// Gives midnight of the day, so a result compared with it must carry no time of day. Impossible
// days make the Boost date constructor throw; the casts do not check the range, so pass ordinary
// calendar numbers.
ptime tag(int jahr, int monat, int tagImMonat)
{
    return ptime(boost::gregorian::date(static_cast<unsigned short>(jahr), static_cast<unsigned short>(monat),
                                        static_cast<unsigned short>(tagImMonat)));
}

} // namespace

TEST(FormatDefinitionDatum, ChecksDatesAndPartialKnowledge)
{
    // teilbekanntheit 0 demands a full date. With 1 the day may be 00, with 2 the month as well,
    // and with 3 also the year. An unknown part forces the smaller ones to be unknown too: under
    // 3, 00.05.2023 passes, but 15.00.2023 and 15.05.0000 fail. Unknown is written with two zeros
    // for day and month; a single 0 is a format error under dd.MM.yyyy and gets a message of its
    // own under d.M.yyyy. The lower bound is inclusive: 15.10.1583 fails and 16.10.1583 passes,
    // unless jahrAb1900 moves the bound to 01.01.1900.
    const Fall faelle[] = {
        {"dd.MM.yyyy", false, 0, "31.12.2023", "", ""},
        {"dd.MM.yyyy", false, 0, "31.11.2023", "datumFormatFalsch", kFormatFalsch},
        {"dd.MM.yyyy", false, 0, "2023-12-31", "datumFormatFalsch", kFormatFalsch},
        {"dd.MM.yyyy", false, 0, "00.05.2023", "datumFormatFalsch", kFormatFalsch},
        {"dd.MM.yyyy", false, 0, "15.10.1583", "datumFalsch", kVor1583},
        {"dd.MM.yyyy", false, 0, "16.10.1583", "", ""},
        {"dd.MM.yyyy", true, 0, "16.10.1583", "datumFalsch", kVor1900},
        {"dd.MM.yyyy", true, 0, "01.01.1900", "", ""},
        // Day optional.
        {"dd.MM.yyyy", false, 1, "00.05.2023", "", ""},
        {"dd.MM.yyyy", false, 1, "00.00.2023", "datumFalsch",
         "'$/F$': Es wurde '00' für den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss."},
        {"dd.MM.yyyy", false, 1, "00.05.0000", "datumFalsch",
         "'$/F$': Es wurde '0000' für das Jahr spezifiziert, obwohl eine Jahresangabe erfolgen muss."},
        {"dd.MM.yyyy", false, 1, "0.05.2023", "datumFormatFalsch", kFormatFalsch},
        {"d.M.yyyy", false, 1, "0.5.2023", "datumFalsch",
         "'$/F$': Es wurde '0' für den Tag spezifiziert, obwohl eine genaue Tagesangabe oder die Angabe '00' "
         "erfolgen muss."},
        {"d.M.yyyy", false, 1, "5.0.2023", "datumFalsch",
         "'$/F$': Es wurde '0' für den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss."},
        // Year optional.
        {"dd.MM.yyyy", false, 3, "00.00.0000", "", ""},
        {"dd.MM.yyyy", false, 3, "00.05.2023", "", ""},
        {"dd.MM.yyyy", false, 3, "15.05.0000", "datumFalsch",
         "'$/F$': Es wurde '0000' für das Jahr spezifiziert, daher muss '00' für den Tag und '00' für den Monat "
         "spezifiziert werden."},
        {"dd.MM.yyyy", false, 3, "15.00.2023", "datumFalsch",
         "'$/F$': Es wurde '00' für den Monat spezifiziert, daher muss '00' für den Tag spezifiziert werden."},
        {"d.M.yyyy", false, 3, "00.0.0000", "datumFalsch",
         "'$/F$': Es wurde '0' für den Monat spezifiziert, obwohl die Angabe '00' erfolgen muss."},
        // Month optional.
        {"dd.MM.yyyy", false, 2, "00.00.2023", "", ""},
        {"dd.MM.yyyy", false, 2, "15.00.2023", "datumFalsch",
         "'$/F$': Es wurde '00' für den Monat spezifiziert, daher muss '00' für den Tag spezifiziert werden."},
        {"d.M.yyyy", false, 2, "00.0.2023", "datumFalsch",
         "'$/F$': Es wurde '0' für den Monat spezifiziert, obwohl eine genaue Monatsangabe oder die Angabe '00' "
         "erfolgen muss."},
        // A day and month take the reference year 2023, which has no 29 February.
        {"dd.MM", false, 0, "28.02", "", ""},
        {"dd.MM", false, 0, "29.02", "datumFormatFalsch",
         "Das Datum im Feld '$/F$' ist nicht gültig. (Erforderliches Format: TT.MM)."},
    };
    for (const Fall& fall : faelle) {
        const FormatDefinitionDatum format(FormatDefDatum{{}, fall.muster, fall.jahrAb1900, fall.teilbekanntheit});
        // A new Pruefung for each row keeps the key and text of one row out of the next.
        Pruefung pruefung;
        // The expected error count follows from the key: 0 for an empty one, otherwise exactly 1.
        EXPECT_EQ(pruefung.pruefe(format, fall.value), *fall.key == '\0' ? 0 : 1) << fall.value;
        EXPECT_EQ(pruefung.key(), fall.key) << fall.muster << " " << fall.value;
        EXPECT_EQ(pruefung.text(), fall.text) << fall.muster << " " << fall.value;
    }
}

TEST(FormatDefinitionDatum, UnknownKindOfPartialKnowledgeThrows)
{
    // Kind 7 gets through the constructor and fails only on checking, even though the value is a
    // complete, valid date.
    const FormatDefinitionDatum format(FormatDefDatum{{}, "dd.MM.yyyy", false, 7});
    Pruefung pruefung;
    EXPECT_THROW(pruefung.pruefe(format, "01.01.2023"), std::runtime_error);
    // 4 is the first number after the kinds 0 to 3 used above.
    EXPECT_THROW(TeilbekanntesDatum("01.01.2023", "dd.MM.yyyy").checkTeilbekanntheit(4), std::runtime_error);
}

TEST(FormatDefinitionDatum, ExpectsTheDisplayFormAndConvertsBothWays)
{
    const FormatDefinitionDatum format(FormatDefDatum{{}, "dd.MM.yyyy", true, 0});
    // Year, month, day with "-" between them. The stored pattern of the format stays dd.MM.yyyy,
    // only the form expected from the user changes.
    const Optionen iso{{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}};
    Pruefung pruefung(iso);
    EXPECT_EQ(pruefung.pruefe(format, "2023-12-31"), 0);
    // The stored form is itself an error once display options apply, and the hint in the message
    // follows the display order.
    EXPECT_EQ(pruefung.pruefe(format, "31.12.2023"), 1);
    EXPECT_EQ(pruefung.text(), "Das Datum im Feld '$/F$' ist nicht gültig. (Erforderliches Format: JJJJ-MM-TT).");
    // The third argument gives the direction: true leads from stored to display form, false back
    // again. An empty value stays empty.
    EXPECT_EQ(format.convert("31.12.2023", pruefung.optionen, true, nullptr), "2023-12-31");
    EXPECT_EQ(format.convert("2023-12-31", pruefung.optionen, false, nullptr), "31.12.2023");
    EXPECT_EQ(format.convert("", pruefung.optionen, true, nullptr), "");

    const FormatDefinitionDatum teil(FormatDefDatum{{}, "dd.MM.yyyy", false, 1});
    // 00.05.2023 is no calendar day, so conversion has to carry the 00 over as text; filling in a
    // day would lose the fact that it is unknown.
    EXPECT_EQ(teil.convert("00.05.2023", pruefung.optionen, true, nullptr), "2023-05-00");
    EXPECT_EQ(teil.convert("2023-05-00", pruefung.optionen, false, nullptr), "00.05.2023");
    EXPECT_EQ(pruefung.pruefe(teil, "2023-05-00"), 0);
}

TEST(FormatDefinitionDatum, ParametersAndOrdering)
{
    const FormatDefinitionDatum format(FormatDefDatum{{}, "dd.MM.yyyy", true, 1});
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Format")), "TT.MM.JJJJ");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "Datum");
    // 10 is the length of TT.MM.JJJJ.
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), 10);
    EXPECT_EQ(format.getDatumsformat(), "dd.MM.yyyy");
    EXPECT_STREQ(format.getFormatPlatzhalter(), "<dateFormat>");
    EXPECT_EQ(format.getFormatTyp(), 2);
    // An unknown part sorts behind the known ones: 00.05.2023 comes after 31.05.2023 but before
    // 01.06.2023, and 00.00.2023 comes after 00.05.2023. Treating the unknown day as the last of
    // the month would make the first pair equal, so that is not enough.
    EXPECT_EQ(format.compare("00.05.2023", "31.05.2023"), 1);
    EXPECT_EQ(format.compare("00.05.2023", "01.06.2023"), -1);
    EXPECT_EQ(format.compare("00.00.2023", "00.05.2023"), 1);
    EXPECT_EQ(format.compare("01.06.2023", "01.06.2023"), 0);
    // Single pattern letters still give a two-letter hint.
    EXPECT_EQ(FormatDefinitionDatum::formatHinweis("d.M.yyyy"), "TT.MM.JJJJ");
    EXPECT_EQ(FormatDefinitionDatum::formatHinweis("dd.MM.yyyy a"), "TT.MM.JJJJ AM/PM");
}

TEST(TeilbekanntesDatum, CompletesMissingAndUnknownParts)
{
    // The missing day is taken from the chosen end of the period: 31 or 1 for May, and 31 December
    // for a bare year. The 2000 passed in leaves no trace, since these patterns contain a year.
    EXPECT_EQ(TeilbekanntesDatum("05.2023", "MM.yyyy").parsePartialDate(DatumGrenze::ENDE, 2000), tag(2023, 5, 31));
    EXPECT_EQ(TeilbekanntesDatum("05.2023", "MM.yyyy").parsePartialDate(DatumGrenze::ANFANG, 2000), tag(2023, 5, 1));
    EXPECT_EQ(TeilbekanntesDatum("2024", "yyyy").parsePartialDate(DatumGrenze::ENDE, 2000), tag(2024, 12, 31));
    // Unreadable text yields not_a_date_time instead of an exception, so callers have to test the
    // result.
    EXPECT_TRUE(TeilbekanntesDatum("xx.2023", "MM.yyyy").parsePartialDate(DatumGrenze::ENDE, 2000).is_not_a_date_time());
    // Valid because 2024 is a leap year; the year handed in decides whether 29.02 exists.
    EXPECT_EQ(TeilbekanntesDatum("29.02", "dd.MM").parseDateWithYear(2024), tag(2024, 2, 29));
    EXPECT_TRUE(TeilbekanntesDatum("kein", "dd.MM").parseDateWithYear(2024).is_not_a_date_time());

    TeilbekanntesDatum ohneJahr("01.05", "dd.MM");
    // Value and pattern grow together, joined by the pattern's own separator, so they still match
    // piece by piece.
    ohneJahr.appendMissingYear(2023);
    EXPECT_EQ(ohneJahr.getWert(), "01.05.2023");
    EXPECT_EQ(ohneJahr.getMuster(), "dd.MM.yyyy");

    TeilbekanntesDatum februar("00.02.2024", "dd.MM.yyyy");
    // The last day depends on month and year: February 2024 ends on the 29th.
    februar.fillUnknownMonthAndDay(DatumGrenze::ENDE);
    EXPECT_EQ(februar.getWert(), "29.02.2024");
    TeilbekanntesDatum unbekannt("00.00.2023", "dd.MM.yyyy");
    unbekannt.fillUnknownMonthAndDay(DatumGrenze::ANFANG);
    EXPECT_EQ(unbekannt.getWert(), "01.01.2023");

    TeilbekanntesDatum punkt("31.12.", "dd.MM");
    // The value ends with a separator that the pattern lacks; the pattern gets one as well so that
    // both have the same shape.
    punkt.alignTrailingSeparator();
    EXPECT_EQ(punkt.getMuster(), "dd.MM.");
    // Without a separator the piece is cut out by position: MM stands at offset 2 in ddMM, which
    // gives "12" from "0512".
    EXPECT_EQ(TeilbekanntesDatum("0512", "ddMM").getDatePart(DatumsBestandteil::MONAT), "12");
    EXPECT_EQ(dateSeparatorOf("ddMM"), "");
    EXPECT_EQ(dateSeparatorOf("yyyy-MM-dd"), "-");
}

TEST(TeilbekanntesDatum, ReadsAndReplacesOnePieceBetweenSeparators)
{
    TeilbekanntesDatum datum("00.05.2023", "dd.MM.yyyy");
    EXPECT_EQ(datum.getDatePart(DatumsBestandteil::MONAT), "05");
    EXPECT_EQ(datum.getDatePart(DatumsBestandteil::JAHR), "2023");
    // A part that the pattern does not contain reads as empty text.
    EXPECT_EQ(datum.getDatePart(DatumsBestandteil::STUNDE), "");
    // Pieces are replaced as a whole between separators and not by width, so a three-character
    // month makes the value longer.
    EXPECT_TRUE(datum.setDatePart(DatumsBestandteil::MONAT, "012"));
    EXPECT_EQ(datum.getWert(), "00.012.2023");
    // The year already is 2023. False reports that the value did not change.
    EXPECT_FALSE(datum.setDatePart(DatumsBestandteil::JAHR, "2023"));
    EXPECT_TRUE(datum.setDatePart(DatumsBestandteil::JAHR, ""));
    // Emptying a piece leaves its separator in place, so the remaining pieces keep their
    // positions.
    EXPECT_EQ(datum.getWert(), "00.012.");

    // A value with fewer pieces than its pattern has no text for the missing ones.
    TeilbekanntesDatum kurz("15.", "dd.MM.yyyy");
    EXPECT_EQ(kurz.getDatePart(DatumsBestandteil::MONAT), "");
    EXPECT_EQ(kurz.getDatePart(DatumsBestandteil::JAHR), "");
    // There is no third piece to replace. The call changes nothing and reports false instead of
    // adding separators.
    EXPECT_FALSE(kurz.setDatePart(DatumsBestandteil::JAHR, "2000"));
    EXPECT_EQ(kurz.getWert(), "15.");

    TeilbekanntesDatum leer("..2023", "dd.MM.yyyy");
    EXPECT_EQ(leer.getDatePart(DatumsBestandteil::TAG), "");
    // An empty piece between two separators does exist, unlike a missing one, and can be written.
    EXPECT_TRUE(leer.setDatePart(DatumsBestandteil::MONAT, "07"));
    EXPECT_EQ(leer.getWert(), ".07.2023");

    std::vector<DatumsBestandteil> gefuellt;
    TeilbekanntesDatum unbekannt("00.00.0000", "dd.MM.yyyy");
    // Puts in values that parse, 01 for day and month and 2000 for the year, and records in
    // gefuellt which parts were touched. restoreUnknownParts needs that list to set the zeros
    // back.
    unbekannt.fillUnknownPartsForCheck(gefuellt);
    EXPECT_EQ(unbekannt.getWert(), "01.01.2000");
    ASSERT_EQ(gefuellt.size(), 3u);
    unbekannt.restoreUnknownParts(gefuellt);
    EXPECT_EQ(unbekannt.getWert(), "00.00.0000");

    // The hour letter is this pattern's separator, so no piece holds the hour.
    try {
        TeilbekanntesDatum("0102202312", "ddMMyyyyHH").getDatePart(DatumsBestandteil::STUNDE);
        // Without this line the test would pass silently if the call returned normally.
        ADD_FAILURE() << "hour read from a pattern split at its own letter";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Illegales TeilbekanntesDatum ddMMyyyyHH, H");
    }
}

TEST(FormatDefinitionDatumBereich, ChecksRanges)
{
    // Hides the constant of the same name at the top of the file, because the hint for a range
    // repeats the pattern on both sides.
    const char* const kFormatFalsch
        = "Der Datumsbereich im Feld '$/F$' ist nicht gültig. (Erforderliches Format: TT.MM-TT.MM).";
    struct BereichFall {
        int bereichsArt;
        const char* value;
        const char* key;
        const char* text;
    };
    // A missing separator and halves that do not parse share one text and differ only in the key.
    // A second separator, as in 01.03-15.03-31.03, counts as a format error. An end before the
    // start is rejected for bereichsArt 0 and accepted for 1 and 2.
    const BereichFall faelle[] = {
        {0, "01.01-30.06", "", ""},
        {0, "01.01.-30.06.", "datumBereichFormatFalsch", kFormatFalsch},
        {0, "01.01/30.06", "datumBereichTrennerFehlt", kFormatFalsch},
        // The separator is there; the halves do not fit the pattern.
        {0, "0101-3006", "datumBereichFormatFalsch", kFormatFalsch},
        {0, "-30.06", "datumBereichFormatFalsch", kFormatFalsch},
        {0, "01.01-", "datumBereichFormatFalsch", kFormatFalsch},
        {0, "30.06-01.01", "datumBereichNichtGueltig",
         "Der Datumsbereich im Feld '$/F$' beschreibt kein gültiges Datumsintervall, da das Ende des "
         "Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: TT.MM-TT.MM)."},
        {1, "30.06-01.01", "", ""},
        {2, "30.06-01.01", "", ""},
        {0, "29.02-01.03", "datumBereichFormatFalsch", kFormatFalsch},
        {0, "01.03-15.03-31.03", "datumBereichFormatFalsch", kFormatFalsch},
    };
    for (const BereichFall& fall : faelle) {
        const FormatDefinitionDatumBereich format(FormatDefDatumBereich{{}, "dd.MM", false, "-", fall.bereichsArt});
        Pruefung pruefung;
        EXPECT_EQ(pruefung.pruefe(format, fall.value), *fall.key == '\0' ? 0 : 1) << fall.value;
        EXPECT_EQ(pruefung.key(), fall.key) << fall.value;
        EXPECT_EQ(pruefung.text(), fall.text) << fall.value;
    }
}

TEST(FormatDefinitionDatumBereich, CalendarBoundsApplyToTheStart)
{
    const FormatDefinitionDatumBereich ab1900(FormatDefDatumBereich{{}, "dd.MM.yyyy", true, "-", 0});
    const FormatDefinitionDatumBereich offen(FormatDefDatumBereich{{}, "dd.MM.yyyy", false, "-", 0});
    Pruefung pruefung;
    // The end, 01.01.1900, satisfies the bound; the start one day earlier causes the error.
    // Without jahrAb1900 the start is held to 16.10.1583 instead.
    EXPECT_EQ(pruefung.pruefe(ab1900, "31.12.1899-01.01.1900"), 1);
    EXPECT_EQ(pruefung.key(), "datumBereichDatumFalsch");
    EXPECT_EQ(pruefung.text(), "Datumsangaben für das Feld '$/F$' dürfen nicht vor dem Jahr 1900 liegen. "
                               "(Erforderliches Format: TT.MM.JJJJ-TT.MM.JJJJ).");
    EXPECT_EQ(pruefung.pruefe(offen, "15.10.1583-01.01.1900"), 1);
    EXPECT_EQ(pruefung.text(), "Datumsangaben für das Feld '$/F$' dürfen nicht vor dem 16.10.1583 liegen. "
                               "(Erforderliches Format: TT.MM.JJJJ-TT.MM.JJJJ).");
    EXPECT_EQ(pruefung.pruefe(offen, "16.10.1583-01.01.1900"), 0);
}

TEST(FormatDefinitionDatumBereich, ParametersOrderingAndConversion)
{
    const FormatDefinitionDatumBereich format(FormatDefDatumBereich{{}, "dd.MM", true, "-", 0});
    // Twice the five characters of TT.MM plus one for the separator.
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), 11);
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Format")), "TT.MM-TT.MM");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "DatumBereich");
    EXPECT_STREQ(format.getFormatPlatzhalter(), "<timeIntervalFormat>");
    EXPECT_EQ(format.getFormatTyp(), 3);
    // Ranges are ordered by their start alone: with the same start, the different ends 31.01 and
    // 28.02 still compare as equal.
    EXPECT_EQ(format.compare("01.01-31.01", "01.01-28.02"), 0);
    EXPECT_EQ(format.compare("01.02-28.02", "01.01-31.12"), 1);

    const Optionen iso{{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}};
    Pruefung pruefung(iso);
    // Each half is reordered by itself, 30.06 to 06-30, and the range separator changes from "-"
    // to "/". The two must differ here, as "-" now stands inside the dates.
    EXPECT_EQ(format.convert("01.01-30.06", pruefung.optionen, true, nullptr), "01-01/06-30");
    EXPECT_EQ(format.convert("01-01/06-30", pruefung.optionen, false, nullptr), "01.01-30.06");
    EXPECT_EQ(pruefung.pruefe(format, "01-01/06-30"), 0);
    // The stored form contains no "/", so checking reports the separator as missing before looking
    // at the dates.
    EXPECT_EQ(pruefung.pruefe(format, "01.01-30.06"), 1);
    EXPECT_EQ(pruefung.key(), "datumBereichTrennerFehlt");
}

TEST(FormatDefinitionDatumBereich, DisplayFormWithTrailingPointsAndTurnOfTheYear)
{
    // Day first with "." as date separator: each half may end with the separator.
    const FormatDefinitionDatumBereich format(FormatDefDatumBereich{{}, "dd.MM", true, "-", 0});
    Pruefung punkt(Optionen{{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "/"}});
    EXPECT_EQ(punkt.pruefe(format, "01.01./30.06."), 0);
    EXPECT_EQ(punkt.pruefe(format, "01.01/30.06"), 0);
    // The trailing points are accepted here too; the error is about the end lying before the
    // start.
    EXPECT_EQ(punkt.pruefe(format, "30.06./01.01."), 1);
    EXPECT_EQ(punkt.key(), "datumBereichNichtGueltig");
    // Under these options "-" no longer separates the halves, although it is the separator of the
    // definition.
    EXPECT_EQ(punkt.pruefe(format, "01.01.-30.06."), 1);
    EXPECT_EQ(punkt.key(), "datumBereichTrennerFehlt");
    EXPECT_EQ(punkt.text(), "Der Datumsbereich im Feld '$/F$' ist nicht gültig. (Erforderliches Format: TT.MM/TT.MM).");
    // Trailing points belong to the display form only and are dropped from the stored value.
    EXPECT_EQ(format.convert("01.01./30.06.", punkt.optionen, false, nullptr), "01.01-30.06");

    // A period that crosses the turn of the year converts both ways.
    const FormatDefinitionDatumBereich folgejahr(FormatDefDatumBereich{{}, "dd.MM", true, "-", 1});
    Pruefung iso(Optionen{{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}});
    // Within one year 30 June lies before 1 July, so the range passes only because bereichsArt is
    // 1.
    EXPECT_EQ(iso.pruefe(folgejahr, "07-01/06-30"), 0);
    EXPECT_EQ(folgejahr.convert("07-01/06-30", iso.optionen, false, nullptr), "01.07-30.06");
    EXPECT_EQ(folgejahr.convert("01.07-30.06", iso.optionen, true, nullptr), "07-01/06-30");
}

TEST(DatumBereich, ValidityAndOverlap)
{
    // Both ends are checked on construction; the second case also pins the message.
    EXPECT_THROW(DatumBereich(ptime(boost::posix_time::not_a_date_time), tag(2023, 1, 1), nullptr), std::runtime_error);
    try {
        DatumBereich(tag(2023, 1, 1), ptime(boost::posix_time::not_a_date_time), nullptr);
        ADD_FAILURE() << "invalid end accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.");
    }
    const DatumBereich erstesHalbjahr(tag(2023, 1, 1), tag(2023, 6, 30), nullptr);
    const DatumBereich zweitesHalbjahr(tag(2023, 6, 30), tag(2023, 12, 31), nullptr);
    const DatumBereich spaeter(tag(2024, 1, 1), tag(2024, 2, 1), nullptr);
    const DatumBereich verkehrt(tag(2023, 6, 30), tag(2023, 1, 1), nullptr);
    // Both ranges contain 30 June. The bounds are inclusive, so a single shared day is an overlap.
    EXPECT_TRUE(erstesHalbjahr.overlaps(zweitesHalbjahr));
    EXPECT_FALSE(erstesHalbjahr.overlaps(spaeter));
    // A reversed range can be constructed, unlike one with an invalid date. It then reports itself
    // as not valid and overlaps nothing here, although both its days lie in the first half-year.
    EXPECT_FALSE(verkehrt.isValid());
    EXPECT_FALSE(verkehrt.overlaps(erstesHalbjahr));
    // One hit in the list is enough; here it is the range itself.
    EXPECT_TRUE(spaeter.overlapsAny({erstesHalbjahr, zweitesHalbjahr, spaeter}));
    EXPECT_FALSE(spaeter.overlapsAny({erstesHalbjahr}));
    // With an empty separator the text is cut in the middle. If the separator does not occur, the
    // whole text becomes the first half and the second is empty.
    EXPECT_EQ(splitDateRange("0101", ""), std::make_pair(std::string("01"), std::string("01")));
    EXPECT_EQ(splitDateRange("0101", "-"), std::make_pair(std::string("0101"), std::string()));
}
