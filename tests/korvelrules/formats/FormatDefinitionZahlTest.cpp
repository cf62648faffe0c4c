/*
 * Pins down how FormatDefinitionZahl checks, words, converts and compares numbers, for money
 * amounts and plain numbers alike. The definitions at the top each vary a few limits; the rows of
 * kFaelle combine them with a separator and a value and name the expected finding. pruefeMitKey
 * builds the format and a Pruefung, verifies result and key, and hands back the text, which one
 * table test compares and the other ignores. Since a value gives a single finding even when it
 * breaks several rules, the tables also fix the order in which the rules are applied.
 */
#include "korvelrules/formats/FormatDefinitionZahl.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace formattest;

namespace {

// neg, zero allowed, leading zeros, integer digits, decimals, max decimals,
// min length, MinLaenge, max length, MaxLaenge, kind, min, max
FormatDefZahl zahl(bool neg, bool nullErlaubt, int vor, int d, int m, int minL, int maxL, int art,
                   const char* minWert = "", const char* maxWert = "")
{
    // Leading zeros are never allowed here, and the reported lengths are fixed at 1 and 16, apart
    // from the enforced minL and maxL. A limit of -1, or an empty minWert or maxWert, means no
    // limit. The decimals d and m work as a pair: 2 and 2 ask for exactly two places, 0 and 3 for
    // up to three, 2 and -1 again for exactly two, 0 and -1 for none, and -1 and -1 leave the
    // number of places open.
    return FormatDefZahl{{}, neg, nullErlaubt, false, vor, d, m, minL, 1, maxL, 16, art, minWert, maxWert};
}

// Two digit limits meet here. "1234567890123,00" has 13 + 2 = 15 digits, which the overall limit
// still allows, so the 12 integer digits decide. "12345678901234,00" has 16 digits and is reported
// as stelligkeitZuLang, although it has too many integer digits as well.
const FormatDefZahl kCentOhneMinus = zahl(false, true, 12, 2, 2, -1, -1, 1);       // money, two decimals
// Allowing negatives changes the finding for "-0,00": the sign as such is fine now, so the value
// is reported as a signed zero, zahlNullEnthaeltVorzeichen, instead of zahlMitVorzeichen.
const FormatDefZahl kCentMitMinus = zahl(true, true, 12, 2, 2, -1, -1, 1);
// The sign counts towards the length but not towards the integer digits: "-12345" has five digits
// and six characters, so it is too long. "123456" breaks the digit limit, the length and the
// maximum, and the digit limit is reported.
const FormatDefZahl kVolleBetraege = zahl(true, true, 5, 0, 0, 1, 5, 1, "", "22000"); // whole units
// Zero is below the minimum of 10 too, but is reported as zahlIstNull. Likewise "-5" is reported
// for its sign and not as too small.
const FormatDefZahl kVolleOhneNull = zahl(false, false, 12, 0, 0, -1, -1, 1, "10", "");
const FormatDefZahl kVolleMinLaenge = zahl(false, true, 12, 0, 0, 3, -1, 1);
// Limits are written with a dot whatever the separator is. The message shows them with the
// separator in use, so 1.5 appears as "1,5" or "1.5".
const FormatDefZahl kZahlZweiStellen = zahl(false, true, -1, 2, 2, -1, -1, 0, "", "1.5");
// The -1 for the maximum of decimals does not open up the 0 before it: "1,5" is still refused as
// not being a whole number.
const FormatDefZahl kGanzzahl = zahl(true, true, 3, 0, -1, -1, -1, 0);
// With a range of decimals the separator may be left out: "1" and "1,23" are both valid, "1,2345"
// has one place too many.
const FormatDefZahl kZahlOptional = zahl(false, true, -1, 0, 3, -1, -1, 0);
// Length is tested before the value range. "-12345,00" has nine characters and is also below -10,
// but is reported as too long; "-20,00" fits the length and is reported as too small. "-10,00"
// equals the minimum and is accepted.
const FormatDefZahl kZahlExaktMitMinus = zahl(true, true, 5, 2, -1, 5, 8, 0, "-10", "");
const FormatDefZahl kZahlGanzOhneMinusOhneNull = zahl(false, false, 3, 0, 0, -1, -1, 0);
// With negatives allowed the message has to say "ungleich 0"; without them it says "größer als 0".
const FormatDefZahl kZahlGanzOhneNull = zahl(true, false, 3, 0, 0, -1, -1, 0);
// Even without any limits the value must have the shape of a number, and leading zeros remain
// forbidden.
const FormatDefZahl kZahlFrei = zahl(false, true, -1, -1, -1, -1, -1, 0);
const FormatDefZahl kZahlOptionalVor = zahl(false, true, 4, 0, 2, -1, -1, 0);
// Zero, length and range overlap here. "0,00" is reported as zero, not as below 1.5. "12345,00"
// has eight characters and is too long before it is too large, whereas "1001,00" fits into seven
// and is too large. "1000,00" equals the maximum and is valid.
const FormatDefZahl kCentGrenzen = zahl(false, false, 12, 2, 2, 4, 7, 1, "1.5", "1000");
const FormatDefZahl kCentMinLaenge = zahl(false, true, 12, 2, 2, 5, -1, 1);
const FormatDefZahl kCentMinusOhneNull = zahl(true, false, 12, 2, 2, -1, -1, 1);
// One decimal place: a money amount with cents that is worded like whole amounts.
const FormatDefZahl kGeldEineStelle = zahl(true, true, 12, 1, 1, -1, -1, 1);

struct Fall {
    const FormatDefZahl* format;
    char trenner;
    const char* value;
    const char* key; // empty: valid
    // The definitions are given no field name, so the expected texts hold $/F$ where the field is
    // named.
    const char* text;
};

// When adding a row, use a value that breaks just the rule in question, or one that shows on
// purpose which of two rules wins. The separator of the row matters as well: it decides which
// characters count as invalid and how formats such as '0,00' and the limits are spelled in the
// text.
const Fall kFaelle[] = {
    // Money with cents, no negatives.
    {&kCentOhneMinus, ',', "5,00", "", ""},
    {&kCentOhneMinus, ',', "0,50", "", ""},
    {&kCentOhneMinus, ',', "+5,00", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden."},
    {&kCentOhneMinus, ',', "5.00", "zahlHatUngueltigeZeichen",
     "Feld '$/F$': Geldbeträge müssen vom Format '0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder Punkte "
     "sind nicht zulässig."},
    {&kCentOhneMinus, '.', "5,00", "zahlHatUngueltigeZeichen",
     "Feld '$/F$': Geldbeträge müssen vom Format '0.00' mit genau 2 Nachkommastellen sein. Leerzeichen oder Kommata "
     "sind nicht zulässig."},
    {&kCentOhneMinus, '.', "5.00", "", ""},
    {&kCentOhneMinus, ',', "-5,00", "zahlMitVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden."},
    {&kCentOhneMinus, ',', "-0,00", "zahlMitVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden."},
    {&kCentOhneMinus, ',', "5", "zahlOhneDezimalTrenner",
     "Feld '$/F$': Geldbeträge müssen vom Format '0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder Punkte "
     "sind nicht zulässig."},
    {&kCentOhneMinus, ',', "5,0", "zahlFalscheAnzahlNachkommastellen",
     "Feld '$/F$': Geldbeträge müssen vom Format '0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder Punkte "
     "sind nicht zulässig."},
    {&kCentOhneMinus, ',', "1234567890123,00", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 12 Vorkommastellen enthalten."},
    {&kCentOhneMinus, ',', "12345678901234,00", "stelligkeitZuLang",
     "Das Feld '$/F$' darf nur maximal 15 Stellen umfassen."},
    {&kCentOhneMinus, ',', "05,00", "zahlHatFuehrendeNullen", "Im Feld '$/F$' sind führende Nullen nicht zulässig."},
    // Money with cents, negatives allowed.
    {&kCentMitMinus, ',', "-5,00", "", ""},
    {&kCentMitMinus, ',', "+5,00", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Betrag 0,00 sowie positive Beträge müssen ohne Vorzeichen "
     "eingetragen werden."},
    {&kCentMitMinus, ',', "-0,00", "zahlNullEnthaeltVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Betrag 0,00 sowie positive Beträge müssen ohne Vorzeichen "
     "eingegeben werden."},
    {&kCentMitMinus, ',', "5", "zahlOhneDezimalTrenner",
     "Feld '$/F$': Geldbeträge müssen vom Format '0,00' oder '-0,00' mit genau 2 Nachkommastellen sein. Leerzeichen "
     "oder Punkte sind nicht zulässig."},
    {&kCentMitMinus, ',', "-1234567890123,00", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 12 Vorkommastellen und ein negatives Vorzeichen enthalten."},
    // Whole-unit money amounts.
    {&kVolleBetraege, ',', "22000", "", ""},
    {&kVolleBetraege, ',', "-3", "", ""},
    {&kVolleBetraege, ',', "22001", "zahlZuGross",
     "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 22000 sein."},
    {&kVolleBetraege, ',', "5,5", "zahlHatDezimalTrenner",
     "Feld '$/F$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen werden. "
     "Negativen Geldbeträgen ist ein negatives Vorzeichen voranzustellen."},
    {&kVolleBetraege, ',', "a", "zahlHatUngueltigeZeichen",
     "Feld '$/F$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen werden. "
     "Negativen Geldbeträgen ist ein negatives Vorzeichen voranzustellen."},
    {&kVolleBetraege, ',', "123456", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 5 Stellen und ein negatives Vorzeichen enthalten."},
    {&kVolleBetraege, ',', "-12345", "zahlZuLang", "Das Feld '$/F$' darf maximal 5 Zeichen enthalten."},
    {&kVolleBetraege, ',', "+3", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge müssen ohne Vorzeichen eingetragen "
     "werden."},
    {&kVolleBetraege, ',', "-0", "zahlNullEnthaeltVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge müssen ohne Vorzeichen eingegeben "
     "werden."},
    {&kVolleBetraege, ',', "00", "zahlHatFuehrendeNullen", "Im Feld '$/F$' sind führende Nullen nicht zulässig."},
    {&kVolleOhneNull, ',', "0", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss größer als 0 sein."},
    {&kVolleOhneNull, ',', "-0", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss größer als 0 sein."},
    {&kVolleOhneNull, ',', "5", "zahlZuKlein",
     "Der im Feld '$/F$' eingegebene Wert muss größer oder gleich 10 sein."},
    {&kVolleOhneNull, ',', "-5", "zahlMitVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden."},
    {&kVolleMinLaenge, ',', "12", "zahlZuKurz", "Das Feld '$/F$' muss mindestens 3 Zeichen enthalten."},
    // Plain numbers.
    {&kZahlZweiStellen, ',', "1,50", "", ""},
    {&kZahlZweiStellen, ',', "123456789012345", "zahlOhneDezimalTrenner",
     "Das Feld '$/F$' muss vom Format '0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder Punkte sind nicht "
     "zulässig."},
    {&kZahlZweiStellen, ',', "-5,00", "zahlMitVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Werte müssen ohne Vorzeichen eingetragen werden."},
    {&kZahlZweiStellen, ',', "+5,00", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Werte müssen ohne Vorzeichen eingetragen werden."},
    {&kZahlZweiStellen, ',', "2,00", "zahlZuGross",
     "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 1,5 sein."},
    {&kZahlZweiStellen, '.', "2.00", "zahlZuGross",
     "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 1.5 sein."},
    {&kGanzzahl, ',', "-123", "", ""},
    {&kGanzzahl, ',', "1,5", "zahlHatDezimalTrenner", "Das Feld '$/F$' darf nur einen ganzzahligen Wert enthalten."},
    {&kGanzzahl, ',', "x", "zahlHatUngueltigeZeichen", "Das Feld '$/F$' darf nur einen ganzzahligen Wert enthalten."},
    {&kGanzzahl, ',', "1234", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 3 Stellen und ein negatives Vorzeichen enthalten."},
    {&kGanzzahl, ',', "-0", "zahlNullEnthaeltVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte müssen ohne Vorzeichen eingetragen "
     "werden."},
    {&kGanzzahl, ',', "+1", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte müssen ohne Vorzeichen eingetragen "
     "werden."},
    {&kZahlOptional, ',', "1", "", ""},
    {&kZahlOptional, ',', "1,23", "", ""},
    {&kZahlOptional, ',', "1,2345", "zahlFalscheAnzahlNachkommastellen",
     "Das Feld '$/F$' muss eine Zahl mit 0 bis 3 Nachkommastellen sein. Leerzeichen oder Punkte sind nicht "
     "zulässig."},
    // Plain numbers: the rest of their table.
    {&kZahlExaktMitMinus, ',', "-10,00", "", ""},
    {&kZahlExaktMitMinus, ',', "5", "zahlOhneDezimalTrenner",
     "Das Feld '$/F$' muss vom Format '0,00' oder '-0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder "
     "Punkte sind nicht zulässig."},
    {&kZahlExaktMitMinus, ',', "5,0", "zahlFalscheAnzahlNachkommastellen",
     "Das Feld '$/F$' muss vom Format '0,00' oder '-0,00' mit genau 2 Nachkommastellen sein. Leerzeichen oder "
     "Punkte sind nicht zulässig."},
    {&kZahlExaktMitMinus, ',', "123456,00", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 5 Vorkommastellen und ein negatives Vorzeichen enthalten."},
    {&kZahlExaktMitMinus, ',', "01,00", "zahlHatFuehrendeNullen", "Im Feld '$/F$' sind führende Nullen nicht zulässig."},
    {&kZahlExaktMitMinus, ',', "1,00", "zahlZuKurz", "Das Feld '$/F$' muss mindestens 5 Zeichen enthalten."},
    {&kZahlExaktMitMinus, ',', "-12345,00", "zahlZuLang", "Das Feld '$/F$' darf maximal 8 Zeichen enthalten."},
    {&kZahlExaktMitMinus, ',', "-20,00", "zahlZuKlein",
     "Der im Feld '$/F$' eingegebene Wert muss größer oder gleich -10 sein."},
    {&kZahlGanzOhneMinusOhneNull, ',', "1234", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 3 Stellen enthalten."},
    {&kZahlGanzOhneMinusOhneNull, ',', "0", "zahlIstNull",
     "Der im Feld '$/F$' eingegebene Wert muss größer als 0 sein."},
    // A signed zero of a plain number is a sign finding, of a money amount a zero finding.
    {&kZahlGanzOhneMinusOhneNull, ',', "-0", "zahlMitVorzeichen",
     "Feld '$/F$': Unzulässiges Vorzeichen. Werte müssen ohne Vorzeichen eingetragen werden."},
    {&kZahlGanzOhneMinusOhneNull, ',', "+1", "zahlMitPlus",
     "Feld '$/F$': Unzulässiges Vorzeichen. Werte müssen ohne Vorzeichen eingetragen werden."},
    {&kZahlGanzOhneNull, ',', "-0", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss ungleich 0 sein."},
    {&kZahlFrei, ',', "1,2345", "", ""},
    {&kZahlFrei, ',', "a", "zahlHatUngueltigeZeichen",
     "Das Feld '$/F$' muss eine Zahl sein. Leerzeichen oder Punkte sind nicht zulässig."},
    {&kZahlOptionalVor, ',', "1,5", "", ""},
    {&kZahlOptionalVor, ',', "12345", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 4 Vorkommastellen enthalten."},
    // Money with cents: the rest of its table.
    {&kCentGrenzen, ',', "1000,00", "", ""},
    {&kCentGrenzen, ',', "0,00", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss größer als 0 sein."},
    {&kCentGrenzen, ',', "-0,00", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss größer als 0 sein."},
    {&kCentGrenzen, ',', "1,00", "zahlZuKlein",
     "Der im Feld '$/F$' eingegebene Wert muss größer oder gleich 1,5 sein."},
    {&kCentGrenzen, '.', "1.00", "zahlZuKlein",
     "Der im Feld '$/F$' eingegebene Wert muss größer oder gleich 1.5 sein."},
    {&kCentGrenzen, ',', "12345,00", "zahlZuLang", "Das Feld '$/F$' darf maximal 7 Zeichen enthalten."},
    {&kCentGrenzen, ',', "1001,00", "zahlZuGross",
     "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 1000 sein."},
    {&kCentMinLaenge, ',', "1,00", "zahlZuKurz", "Das Feld '$/F$' muss mindestens 5 Zeichen enthalten."},
    {&kCentMinusOhneNull, ',', "0,00", "zahlIstNull", "Der im Feld '$/F$' eingegebene Wert muss ungleich 0 sein."},
    // Other money amounts: the rest of their table.
    {&kVolleOhneNull, ',', "5,5", "zahlHatDezimalTrenner",
     "Feld '$/F$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen werden. "
     "Negative Geldbeträge sind nicht zulässig."},
    {&kVolleOhneNull, ',', "1234567890123", "zahlZuvieleVorkommastellen",
     "Das Feld '$/F$' darf maximal 12 Stellen enthalten."},
    {&kGeldEineStelle, ',', "5,5", "", ""},
    {&kGeldEineStelle, ',', "5", "zahlOhneDezimalTrenner",
     "Feld '$/F$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen werden. "
     "Negativen Geldbeträgen ist ein negatives Vorzeichen voranzustellen."},
};

// Checks the value and expects the finding key (empty: valid); answers the finding's text.
std::string pruefeMitKey(const FormatDefZahl& definition, char trenner, const std::string& value, const char* key)
{
    const FormatDefinitionZahl format(definition);
    // No display options are set, so the separator passed here is the one the check uses.
    Pruefung pruefung(Optionen(), trenner);
    const int ergebnis = pruefung.pruefe(format, value);
    // An empty key stands for a valid value, expected result 0; any other key expects 1. The value
    // is appended to the message because it identifies the row.
    EXPECT_EQ(ergebnis, *key == '\0' ? 0 : 1) << value;
    EXPECT_EQ(pruefung.key(), key) << value;
    return pruefung.text();
}

} // namespace

TEST(FormatDefinitionZahl, SituationsGiveTheirKeyAndText)
{
    for (const Fall& fall : kFaelle) {
        // EXPECT_EQ does not end the test, so one wrong row does not hide the rows after it.
        EXPECT_EQ(pruefeMitKey(*fall.format, fall.trenner, fall.value, fall.key), fall.text) << fall.value;
    }
}

// Texts at the edges of the number shape: a separator without digits on one side, doubled
// signs, digits outside ASCII, broken UTF-8, and a separator other than ',' or '.', which the
// shape spells as ','.
TEST(FormatDefinitionZahl, UnusualTextsGetTheShapeFindings)
{
    const struct {
        const FormatDefZahl* format;
        char trenner;
        // A std::string and not a char pointer, because one row holds a NUL inside the value; it
        // is built with its explicit length of 5, as it would otherwise end after the "1".
        std::string value;
        // The rows show that the shape is judged first: "+1," is an invalid text, while "+1" has a
        // proper shape and is then reported for its plus, ahead of its missing separator. With ';'
        // as separator "1,50" passes the shape but is found to have no separator, and "1;50"
        // already fails the shape. A single zero before the separator is no leading zero, so
        // "0,000" is valid and "000,0" is not.
        const char* key;
    } faelle[] = {
        {&kCentOhneMinus, ',', "1,", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', ",50", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "-", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "+", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "+1,", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "+,50", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "+1", "zahlMitPlus"},
        {&kCentOhneMinus, ',', "1,,50", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "1,5,0", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "--1,00", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "-+1,00", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "1,00-", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "\xD9\xA1,00", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "\xEF\xBC\x91,00", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "1\xFF,00", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', std::string("1\0,00", 5), "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "1,00 ", "zahlHatUngueltigeZeichen"},
        {&kCentOhneMinus, ',', "1,001", "zahlFalscheAnzahlNachkommastellen"},
        {&kCentOhneMinus, ';', "1,50", "zahlOhneDezimalTrenner"},
        {&kCentOhneMinus, ';', "1;50", "zahlHatUngueltigeZeichen"},
        {&kZahlOptional, ',', "1,", "zahlHatUngueltigeZeichen"},
        {&kZahlOptional, ',', "1,234", ""},
        {&kZahlOptional, ',', "0,000", ""},
        {&kZahlOptionalVor, ';', "12,5", "zahlZuvieleVorkommastellen"},
        {&kZahlOptionalVor, ',', "1234,55", ""},
        {&kGanzzahl, ',', "-123", ""},
        {&kGanzzahl, ',', "-1234", "zahlZuvieleVorkommastellen"},
        {&kZahlExaktMitMinus, ',', "-100,001", "zahlFalscheAnzahlNachkommastellen"},
        {&kZahlFrei, ',', "000,0", "zahlHatFuehrendeNullen"},
        {&kZahlFrei, '.', "1.5", ""},
        {&kZahlFrei, '.', "1,5", "zahlHatUngueltigeZeichen"},
    };
    for (const auto& fall : faelle) {
        // The returned text is dropped on purpose; the wording is covered by kFaelle.
        pruefeMitKey(*fall.format, fall.trenner, fall.value, fall.key);
    }
}

TEST(FormatDefinitionZahl, DisplaySeparatorOptionGovernsTheCheck)
{
    const FormatDefinitionZahl format(kCentOhneMinus);
    // The separator comes from the display option here, not from the second constructor argument,
    // and the same definition then refuses the comma.
    Pruefung punkt(Optionen{{"DezimalTrenner", "."}});
    EXPECT_EQ(punkt.pruefe(format, "5.00"), 0);
    EXPECT_EQ(punkt.pruefe(format, "5,00"), 1);
    EXPECT_EQ(punkt.key(), "zahlHatUngueltigeZeichen");
}

TEST(FormatDefinitionZahl, KindsAndParameters)
{
    // Written out in full because these records need reported lengths other than the 1 and 16 that
    // the helper fills in: no length is enforced (-1), yet 4 and 16 are reported.
    const FormatDefZahl f14{{}, true, true, false, 12, 2, 2, -1, 4, -1, 16, 1, "", ""};
    const FormatDefZahl f12{{}, true, true, false, 5, 0, 0, 1, 1, 5, 5, 1, "", "22000"};
    const FormatDefZahl f18{{}, false, true, false, -1, 2, 2, -1, 4, -1, 16, 0, "", ""};
    const FormatDefinitionZahl cent(f14);
    const FormatDefinitionZahl voll(f12);
    // This local hides the helper function zahl for the rest of the test.
    const FormatDefinitionZahl zahl(f18);
    // The kind together with the decimals decides the name: money with decimals, money without, or
    // a plain number. One decimal place is enough for GeldBetragMitCent.
    EXPECT_EQ(boost::any_cast<std::string>(*cent.getParameter("Feldtyp")), "GeldBetragMitCent");
    EXPECT_EQ(boost::any_cast<std::string>(*voll.getParameter("Feldtyp")), "GeldBetragOhneCent");
    EXPECT_EQ(boost::any_cast<std::string>(*zahl.getParameter("Feldtyp")), "Zahl");
    EXPECT_EQ(boost::any_cast<std::string>(*FormatDefinitionZahl(kGeldEineStelle).getParameter("Feldtyp")),
              "GeldBetragMitCent");
    EXPECT_EQ(boost::any_cast<int>(*cent.getParameter("MinLaenge")), 4);
    EXPECT_EQ(boost::any_cast<int>(*cent.getParameter("MaxLaenge")), 16);
    EXPECT_EQ(boost::any_cast<int>(*cent.getParameter("Nachkommastellen")), 2);
    // An unknown name is answered with an empty any, not with an exception.
    EXPECT_TRUE(cent.getParameter("Unbekannt")->empty());
    EXPECT_TRUE(cent.isNegativErlaubt());
    EXPECT_FALSE(zahl.isNegativErlaubt());
    EXPECT_EQ(cent.getFormatTyp(), 0);

    const TestMeta meta(2023, ',');
    // The zero is spelled with as many places as the definition demands. Its separator comes from
    // the meta object unless the display option names another one.
    EXPECT_EQ(cent.getNullWert(&meta, DarstellungsInformation()), "0,00");
    EXPECT_EQ(cent.getNullWert(&meta, info({{"DezimalTrenner", "."}})), "0.00");
    EXPECT_EQ(voll.getNullWert(&meta, DarstellungsInformation()), "0");
}

TEST(FormatDefinitionZahl, ConvertsSeparatorBothWaysAndComparesByValue)
{
    const FormatDefinitionZahl format(kCentMitMinus);
    // The comma is the stored separator and the dot the displayed one; convert swaps them
    // according to its third argument.
    const DarstellungsOptionen punkt(',', info({{"DezimalTrenner", "."}}), 2023);
    const DarstellungsOptionen ohne(',', DarstellungsInformation(), 2023);
    EXPECT_EQ(format.convert("1234,50", punkt, true, nullptr), "1234.50");
    EXPECT_EQ(format.convert("1234.50", punkt, false, nullptr), "1234,50");
    EXPECT_EQ(format.convert("1234,50", ohne, true, nullptr), "1234,50");
    // An empty value stays empty and does not turn into a zero.
    EXPECT_EQ(format.convert("", punkt, true, nullptr), "");
    // As texts "10,00" would come before "9,99", so this only holds if the numbers are compared.
    EXPECT_EQ(format.compare("10,00", "9,99"), 1);
    EXPECT_EQ(format.compare("-1,00", "0,00"), -1);
    // "1,5" would fail the check of this format; compare does not insist on the number of
    // decimals.
    EXPECT_EQ(format.compare("1,50", "1,5"), 0);
    // Fifteen digits are the most a value may have; a longer one is not read, so it is neither
    // smaller nor greater (a megabyte of digits costs nothing to compare).
    EXPECT_EQ(format.compare("9999999999999,99", "-9999999999999,99"), 1);
    // One and fifteen zeros make 16 digits, one more than is read. A result of 0 therefore does
    // not prove that two values are equal.
    EXPECT_EQ(format.compare("1" + std::string(15, '0'), "1"), 0);
    EXPECT_EQ(format.compare("1", std::string(1 << 20, '9')), 0);
}
