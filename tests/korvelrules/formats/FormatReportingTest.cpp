/*
 * Checks how a formal finding gets from a reporting call to the result sink, which number that
 * call returns, and how the field's name and value are put into the message text.
 */
#include "korvelrules/formats/FormatReporting.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace formattest;

TEST(FormatReporting, FindingGoesToTheSinkUnderFormalCheck)
{
    SammelErgebnis ergebnis;
    TestIdentifier feld("/A/B");
    EXPECT_EQ(reportFormalError(&ergebnis, "stringZuLang", &feld, "zu lang", false), 1);
    ASSERT_EQ(ergebnis.fehler.size(), 1u);
    EXPECT_EQ(ergebnis.fehler[0].regelPfad, "formalePruefung");
    EXPECT_EQ(ergebnis.fehler[0].regelId, "stringZuLang");
    EXPECT_EQ(ergebnis.fehler[0].feld, &feld);
    EXPECT_EQ(ergebnis.fehler[0].text, "zu lang");
}

TEST(FormatReporting, TestIdentificationNumberIsTheOnlyWarningAlsoWhenSuppressed)
{
    SammelErgebnis ergebnis;
    TestIdentifier feld("/A");
    EXPECT_EQ(reportFormalError(&ergebnis, "testIDNummer", &feld, "t", false), 2);
    // Suppression keeps the finding out of the sink but leaves the return value alone, so of these
    // three calls only the first adds an entry.
    EXPECT_EQ(reportFormalError(&ergebnis, "testIDNummer", &feld, "t", true), 2);
    EXPECT_EQ(reportFormalError(&ergebnis, "datumFalsch", &feld, "t", true), 1);
    EXPECT_EQ(ergebnis.fehler.size(), 1u);
}

TEST(FormatReporting, FieldPlaceholders)
{
    PfadDaten daten;
    TestIdentifier feld("/USt2A/E1");
    // The dollar signs stay. Only the part between them gives way to the name, so '$<fieldName>$'
    // becomes '$/USt2A/E1$'.
    EXPECT_EQ(replaceFieldName("Das Feld '$<fieldName>$' ist leer.", &daten, &feld), "Das Feld '$/USt2A/E1$' ist leer.");
    EXPECT_EQ(replaceFieldName("ohne Feld", &daten, &feld), "ohne Feld");
    EXPECT_EQ(replaceFieldPlaceholders("Das Feld '$Feld$' darf nur Ziffern enthalten.", &daten, &feld, "1a"),
              "Das Feld '$/USt2A/E1$' darf nur Ziffern enthalten.");
    EXPECT_EQ(replaceFieldPlaceholders("'$Feld.Wert$' in $Feld$", &daten, &feld, "1a"), "'1a' in $/USt2A/E1$");

    Pruefung pruefung;
    const FormatCheckContext context("5", &feld, &pruefung.ergebnis, false, &pruefung.optionen, nullptr, nullptr,
                                     &daten);
    // The placeholder is filled in before the sink is called, so the recorded text is the finished
    // sentence.
    EXPECT_EQ(reportFormatError("k", "Feld '$<fieldName>$'", context), 1);
    EXPECT_EQ(pruefung.text(), "Feld '$/USt2A/E1$'");
}
