/*
 * Tests how named display options are read, checked and turned into date patterns and lengths. The
 * constructor does the checking: a contradictory or malformed set throws, and a valid one gives an
 * object that is only queried afterwards. Without options, texts and patterns pass through
 * unchanged. With them, a stored pattern such as "dd.MM.yyyy" is rebuilt from the chosen order,
 * separator and rule for leading zeros. The last test carries this through to a date format, which
 * accepts the display form and converts it back to the stored one.
 */
#include "korvelrules/formats/DarstellungsOptionen.h"

#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/FormatDefinitionDatum.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace formattest;

namespace {

// Returns the message of the rejected options, or an empty text when they are accepted. Only the
// exception for invalid display information is caught, so a different one ends the test as a
// failure.
std::string meldungVon(const Optionen& optionen)
{
    try {
        DarstellungsOptionen(',', info(optionen), 2023);
    } catch (const UngueltigeDarstellungsInformationException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(DarstellungsOptionen, WithoutOptionsEverythingStaysAsStored)
{
    const DarstellungsOptionen optionen(',', DarstellungsInformation(), 2023);
    EXPECT_EQ(optionen.getDezimalTrenner(), ',');
    EXPECT_FALSE(optionen.hasDezimalTrenner());
    EXPECT_TRUE(optionen.isDezimalKomma());
    // An option that was not given reads as the text "null", not as an empty one.
    EXPECT_EQ(optionen.getWertWahr(), "null");
    EXPECT_EQ(optionen.getWertFalsch(), "null");
    EXPECT_FALSE(optionen.isKonvertiereEnumerationen());
    EXPECT_FALSE(optionen.isKonvertiereSteuernummer());
    EXPECT_EQ(optionen.getDisplayDatumsformat("dd.MM.yyyy"), "dd.MM.yyyy");
    // With no date options set there is nothing to convert, so even a text that is no date comes
    // back untouched and without an error.
    EXPECT_EQ(optionen.convertDatumToDisplay("kein Datum", "dd.MM.yyyy", false), "kein Datum");
    EXPECT_EQ(optionen.convertDatumBereichFromDisplay("x", "dd.MM", "-", 0), "x");
    // The point is escaped because a bare point in a regular expression matches any character.
    EXPECT_STREQ(DarstellungsOptionen::separatorPattern(0), "\\.");
    EXPECT_STREQ(DarstellungsOptionen::separatorPattern(1), ",");
}

TEST(DarstellungsOptionen, ReadsItsSwitches)
{
    const DarstellungsOptionen optionen(
        ',', info({{"DezimalTrenner", "."}, {"KonvertiereSteuernummer", "j"}, {"KonvertiereEnumerationen", "n"},
                   {"WertWahr", "ja"}}),
        2023);
    // The option replaces the separator in use, while the standard one from the constructor stays
    // available beside it.
    EXPECT_EQ(optionen.getDezimalTrenner(), '.');
    EXPECT_EQ(optionen.getStandardDezimalTrenner(), ',');
    EXPECT_TRUE(optionen.hasDezimalTrenner());
    EXPECT_FALSE(optionen.isDezimalKomma());
    EXPECT_TRUE(optionen.isKonvertiereSteuernummer());
    EXPECT_FALSE(optionen.isKonvertiereEnumerationen());
    EXPECT_EQ(optionen.getWertWahr(), "ja");
    EXPECT_EQ(optionen.getWert("KonvertiereEnumerationen"), "n");
}

TEST(DarstellungsOptionen, InvalidOptionsAreRejectedWithTheirMessage)
{
    struct Fall {
        Optionen optionen;
        const char* meldung;
    };
    // An empty message marks a set that is accepted. The two cases for DatumNullenOptional show
    // the order of the checks: "ja" fails on its value before the missing separator is looked at,
    // and "j" gets past that and fails on the separator. An empty DatumTrenner counts as given and
    // is valid, while two characters are too many.
    const Fall faelle[] = {
        {{{"DezimalTrenner", ";"}}, "Ungueltiger Dezimaltrenner ';' in Darstellungsinformation."},
        {{{"DatumTrenner", "-"}},
         "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' oder 'DatumReihenfolge' ein Wert "
         "spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert spezifiziert werden."},
        {{{"DatumTrenner", "-"}, {"DatumBereichTrenner", "-"}, {"DatumReihenfolge", "TMJ"}},
         "DatumTrenner und DatumBereichTrenner muessen verschieden sein."},
        {{{"DatumNullenOptional", "ja"}}, "Schluessel 'DatumNullenOptional' hat unzulaessigen Wert 'ja'"},
        {{{"DatumNullenOptional", "j"}}, "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert."},
        {{{"DatumTrenner", " "}, {"DatumBereichTrenner", "/"}, {"DatumReihenfolge", "TMJ"}},
         "Datumstrenner darf nicht das Leerzeichen sein"},
        {{{"DatumTrenner", "--"}, {"DatumBereichTrenner", "/"}, {"DatumReihenfolge", "TMJ"}},
         "Datumstrenner darf nur ein Zeichen umfassen ('--')"},
        {{{"DatumTrenner", "-"}, {"DatumBereichTrenner", "//"}, {"DatumReihenfolge", "TMJ"}},
         "DatumsBereichtrenner darf nur ein Zeichen umfassen"},
        {{{"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}, {"DatumReihenfolge", "TTT"}},
         "Ungueltige Reihenfolge 'TTT' fuer Datumsbestandteile."},
        {{{"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}, {"DatumReihenfolge", "TMJ"}}, ""},
        {{{"DatumTrenner", ""}, {"DatumBereichTrenner", "/"}, {"DatumReihenfolge", "TMJ"}}, ""},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(meldungVon(fall.optionen), fall.meldung);
    }
    EXPECT_THROW(DatumsOptionen::fromReihenfolgeLetter('X'), std::runtime_error);
}

TEST(DarstellungsOptionen, DisplayPatternsAndLengths)
{
    const DarstellungsOptionen iso(',', info({{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"},
                                              {"DatumBereichTrenner", "/"}}),
                                   2023);
    // The letters J, M and T put year, month and day in their places, and "-" replaces the points.
    // A part that the stored pattern lacks is left out, so "dd.MM" becomes "MM-dd".
    EXPECT_EQ(iso.getDisplayDatumsformat("dd.MM.yyyy"), "yyyy-MM-dd");
    EXPECT_EQ(iso.getDisplayDatumsformat("dd.MM"), "MM-dd");
    // A pattern with a time part is not rearranged and comes back as it is.
    EXPECT_EQ(iso.getDisplayDatumsformat("yyyy-MM-dd'T'HH:mm:ss"), "yyyy-MM-dd'T'HH:mm:ss");
    EXPECT_EQ(iso.getDatumBereichTrenner("-"), "/");
    const DarstellungsOptionen isoOhneNullen(',', info({{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"},
                                                        {"DatumBereichTrenner", "/"}, {"DatumNullenOptional", "j"}}),
                                             2023);
    // Optional zeros shorten day and month to one letter each. The year keeps its four.
    EXPECT_EQ(isoOhneNullen.getDisplayDatumsformat("dd.MM.yyyy"), "yyyy-M-d");

    const DarstellungsOptionen punkt(',', info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."},
                                                {"DatumBereichTrenner", "-"}, {"DatumNullenOptional", "j"}}),
                                     2023);
    // The form with a trailing point needs three things together: day first, "." as separator and
    // no year in the pattern.
    EXPECT_TRUE(punkt.isPunktTagMonatFormat("dd.MM"));
    EXPECT_FALSE(punkt.isPunktTagMonatFormat("dd.MM.yyyy"));
    // The longest form is 2+1+2+1+4 = 10 characters. Without leading zeros day and month may
    // shrink to one digit each, which gives 1+1+1+1+4 = 8.
    EXPECT_EQ(punkt.getMaxLaengeDatum("dd.MM.yyyy"), 10);
    EXPECT_EQ(punkt.getMinLaengeDatum("dd.MM.yyyy"), 8);
    // "31.12" has five characters, and the trailing point allowed in this form makes six.
    EXPECT_EQ(punkt.getMaxLaengeDatum("dd.MM"), 6);
    // A range is two dates and one separator: 10+1+10 = 21 at most and 8+1+8 = 17 at least.
    EXPECT_EQ(punkt.getMaxLaengeDatumBereich("dd.MM.yyyy", "/"), 21);
    EXPECT_EQ(punkt.getMinLaengeDatumBereich("dd.MM.yyyy", "/"), 17);
    const DarstellungsOptionen monatZuerst(',', info({{"DatumReihenfolge", "MTJ"}, {"DatumTrenner", "."},
                                                      {"DatumBereichTrenner", "-"}}),
                                           2023);
    EXPECT_FALSE(monatZuerst.isPunktTagMonatFormat("dd.MM"));
}

TEST(DarstellungsOptionen, DayMonthWithTrailingPointIsAccepted)
{
    // "31.12." with the day first and "." as separator is the usual German writing.
    const FormatDefinitionDatum format(FormatDefDatum{{}, "dd.MM", false, 0});
    Pruefung pruefung(Optionen{{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}});
    // The result 0 means that the value was accepted, here both with and without the trailing
    // point.
    EXPECT_EQ(pruefung.pruefe(format, "31.12."), 0);
    EXPECT_EQ(pruefung.pruefe(format, "31.12"), 0);
    // The trailing point belongs to the display only and must not reach the stored value.
    EXPECT_EQ(format.convert("31.12.", pruefung.optionen, false, nullptr), "31.12");
}
