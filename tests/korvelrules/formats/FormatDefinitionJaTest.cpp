/*
 * Tests the two formats for yes-only and yes/no fields. Each is defined with its stored values,
 * which the display options WertWahr and WertFalsch can replace for the user. Checking compares
 * with the values in effect and names them in the message, while convert translates between stored
 * and displayed value.
 */
#include "korvelrules/formats/FormatDefinitionJa.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace formattest;

TEST(FormatDefinitionJa, AcceptsOnlyTheEffectiveTrueValue)
{
    const FormatDefinitionJa format(FormatDefJa{{}, "X"});
    Pruefung pruefung;
    EXPECT_EQ(pruefung.pruefe(format, "X"), 0);
    // The comparison is case-sensitive, and an empty value is an error as well.
    for (const char* falsch : {"x", "1", ""}) {
        EXPECT_EQ(pruefung.pruefe(format, falsch), 1) << falsch;
        EXPECT_EQ(pruefung.key(), "feldJaFalsch");
        EXPECT_EQ(pruefung.text(), "'$/F$': Unzulässiges Zeichen: Es darf nur 'X' (für Ja) eingetragen werden.");
    }
    Pruefung anzeige(Optionen{{"WertWahr", "J"}});
    EXPECT_EQ(anzeige.pruefe(format, "J"), 0);
    // The display value takes the place of the stored one and is not an additional choice.
    EXPECT_EQ(anzeige.pruefe(format, "X"), 1);
    EXPECT_EQ(anzeige.text(), "'$/F$': Unzulässiges Zeichen: Es darf nur 'J' (für Ja) eingetragen werden.");
}

TEST(FormatDefinitionJa, ConvertsAndAnswersParameters)
{
    const FormatDefinitionJa format(FormatDefJa{{}, "X"});
    const DarstellungsOptionen mitJ(',', info({{"WertWahr", "J"}}), 2023);
    const DarstellungsOptionen ohne(',', DarstellungsInformation(), 2023);
    // As with dates, false leads to the stored value and true to the displayed one.
    EXPECT_EQ(format.convert("J", mitJ, false, nullptr), "X");
    EXPECT_EQ(format.convert("X", mitJ, true, nullptr), "J");
    EXPECT_EQ(format.convert("", mitJ, true, nullptr), "");
    // Without WertWahr in the options the stored value is shown as it is.
    EXPECT_EQ(format.convert("X", ohne, true, nullptr), "X");
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MinLaenge")), 1);
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "Ja");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("WertWahr")), "X");
    // Even different values compare as equal, so this format gives no order.
    EXPECT_EQ(format.compare("X", ""), 0);
    EXPECT_EQ(format.getFormatTyp(), 4);
}

TEST(FormatDefinitionJaNein, AcceptsTrueAndFalseValues)
{
    const FormatDefinitionJaNein format(FormatDefJaNein{{}, "1", "2"});
    Pruefung pruefung;
    EXPECT_EQ(pruefung.pruefe(format, "1"), 0);
    EXPECT_EQ(pruefung.pruefe(format, "2"), 0);
    EXPECT_EQ(pruefung.pruefe(format, "3"), 1);
    EXPECT_EQ(pruefung.key(), "feldJaNeinFalsch");
    EXPECT_EQ(pruefung.text(),
              "'$/F$': Unzulässiges Zeichen: Es darf nur '1' (für Ja) oder '2' (für Nein) eingetragen werden.");

    Pruefung anzeige(Optionen{{"WertWahr", "ja"}, {"WertFalsch", "nein"}});
    EXPECT_EQ(anzeige.pruefe(format, "ja"), 0);
    EXPECT_EQ(anzeige.pruefe(format, "nein"), 0);
    // Once both display values are set, the stored "1" is refused.
    EXPECT_EQ(anzeige.pruefe(format, "1"), 1);
    EXPECT_EQ(anzeige.text(),
              "'$/F$': Unzulässiges Zeichen: Es darf nur 'ja' (für Ja) oder 'nein' (für Nein) eingetragen werden.");
}

TEST(FormatDefinitionJaNein, ConvertsComparesAndAnswersParameters)
{
    const FormatDefinitionJaNein format(FormatDefJaNein{{}, "1", "2"});
    const DarstellungsOptionen jaNein(',', info({{"WertWahr", "ja"}, {"WertFalsch", "nein"}}), 2023);
    const DarstellungsOptionen nurJa(',', info({{"WertWahr", "ja"}}), 2023);
    EXPECT_EQ(format.convert("1", jaNein, true, nullptr), "ja");
    EXPECT_EQ(format.convert("2", jaNein, true, nullptr), "nein");
    EXPECT_EQ(format.convert("ja", jaNein, false, nullptr), "1");
    EXPECT_EQ(format.convert("nein", jaNein, false, nullptr), "2");
    // Only WertWahr is set here, so the false value has no replacement and stays "2".
    EXPECT_EQ(format.convert("2", nurJa, true, nullptr), "2");
    // Text that matches neither value passes through unchanged; reporting it is left to the check.
    EXPECT_EQ(format.convert("vielleicht", jaNein, false, nullptr), "vielleicht");

    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MinLaenge")), 1);
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), 1);
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("WertFalsch")), "2");
    const FormatDefinitionJaNein lang(FormatDefJaNein{{}, "ja", "nein"});
    // The limits are the shorter and the longer of the two values: 2 for "ja" and 4 for "nein".
    EXPECT_EQ(boost::any_cast<int>(*lang.getParameter("MinLaenge")), 2);
    EXPECT_EQ(boost::any_cast<int>(*lang.getParameter("MaxLaenge")), 4);

    // Unlike the yes-only format, this one orders its values: "1" comes before "2".
    EXPECT_EQ(format.compare("1", "2"), -1);
    EXPECT_EQ(format.compare("2", "1"), 1);
    EXPECT_EQ(format.compare("2", "2"), 0);
}
