// The block-variable attendant: value and index variables of block texts, filled at the next field.

#include "comp/tavooxa2/print/BlockVariableAttendant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "print2/AttendantTestSupport.h"
#include "print2/EngineTestSupport.h"

using tavo::print2::BaseIntrusivePtr;
using tavo::print2::BlockVariableAttendant;
using tavo::print2::FormatContext;
using testprint::Ebene;
using testprint::hatZeile;
using testprint::Lauf;

namespace {

const std::string kEinz = "/FV/Aufst_aller_vertr_Unt/Einz";
// An index variable, $#path$, followed by fixed text: for the third repetition of the path it
// becomes "3. Unternehmer".
const std::string kUeberschrift = "$#/FV/Aufst_aller_vertr_Unt/Einz$. Unternehmer";

// The returned pointer holds one reference and the attendant takes another while the text waits
// for a field. The tests read this from the count: 2 means pending, 1 means released or not taken.
// The path completes short names, so $E3300201.Wert$ is looked up below it.
BaseIntrusivePtr<FormatContext> kontext(const std::string& text, const std::string& pfad = kEinz)
{
    BaseIntrusivePtr<FormatContext> c(new FormatContext(1));
    c->setStringVariable("block.text", text);
    c->setStringVariable("kontext", pfad);
    return c;
}

std::string text(const BaseIntrusivePtr<FormatContext>& c)
{
    std::string t;
    c->getStringVariable("block.text", t);
    return t;
}

// Opens the level of a field with the engine's variables and tells the attendant.
void beginFeld(BlockVariableAttendant& a, Lauf& lauf, const std::string& kennung, std::vector<int> indices)
{
    // The level stays open after the call, so a second call in the same test puts its field on top
    // of the first.
    auto& feld = lauf.state.pushLevel(Ebene::Feld);
    feld.setStringVariable("feld.kennung", kennung);
    // One index per path segment, counted from 0. In /FV/Aufst_aller_vertr_Unt/Einz/E3300201 with
    // {1, 1, 3, 1} the 3 is feld.index.2 and belongs to Einz.
    for (std::size_t n = 0; n < indices.size(); ++n) {
        feld.setIntVariable("feld.index." + std::to_string(n), indices[n]);
    }
    a.beginFeld(&lauf.state, nullptr, nullptr);
}

}  // namespace

TEST(BlockVariable, KeepsOnlyTextsThatHoldAVariable)
{
    const std::vector<std::pair<std::string, bool>> faelle = {
        {"Aufstellung aller Unternehmer", false},
        {"", false},
        {"100 $ und 5 $", false},
        {"${feld.wert}", false},
        {"$Name.Wert$", true},
        {"$/FV/Name.Wert$ folgt", true},
        {"$NameXWert$", true},  // the detection accepts any character before "Wert"
        {kUeberschrift, true},
        {"$#$", false},
        {"\xFF$Name.Wert$", false},  // not UTF-8: logged, never searched
    };
    for (const auto& [t, behalten] : faelle) {
        Lauf lauf;
        BlockVariableAttendant a;
        auto c = kontext(t);
        a.addFormatContext(&lauf.state, c);
        EXPECT_EQ(behalten ? 2 : 1, c->referenceCount()) << t;
    }
}

TEST(BlockVariable, NumbersTheRepetitionsOfTheHeadingFromTheFieldsIndex)
{
    Lauf lauf;
    BlockVariableAttendant a;
    auto c = kontext(kUeberschrift);
    a.addFormatContext(&lauf.state, c);
    beginFeld(a, lauf, kEinz + "/E3300201", {1, 1, 3, 1});
    EXPECT_EQ("3. Unternehmer", text(c));
    EXPECT_EQ(1, c->referenceCount()) << "processed contexts are released";

    auto anders = kontext(kUeberschrift);
    a.addFormatContext(&lauf.state, anders);
    // This field lies under Sum, not under Einz, so it has no index for the heading's path and the
    // text is left as written.
    beginFeld(a, lauf, "/FV/Aufst_aller_vertr_Unt/Sum/E3300301", {1, 1, 1, 1});
    EXPECT_EQ(kUeberschrift, text(anders));
    EXPECT_TRUE(hatZeile(lauf.logger, "4 Indexkontext im Feld passt nicht zum Blockkontext (" + kEinz + ")"));
}

TEST(BlockVariable, FillsValueVariablesAndLeavesAMissingOneAndTheRestAsWritten)
{
    Lauf lauf;
    lauf.daten.setze(kEinz + "/E3300201", "Erste GmbH", {1, 1, 2, 1});
    lauf.daten.setze(kEinz + "/E3300202", "Berlin", {1, 1, 2, 1});
    BlockVariableAttendant a;
    auto voll = kontext("$E3300201.Wert$ in $" + kEinz + "/E3300202.Wert$ ($#" + kEinz + "$)");
    // The first value is missing, which also stops the second value variable although its value
    // exists, and without a message of its own. The index variable is still filled, with the 2 of
    // the third segment.
    auto luecke = kontext("$E3300203.Wert$, $E3300201.Wert$, $#" + kEinz + "$. Unternehmer");
    a.addFormatContext(&lauf.state, voll);
    a.addFormatContext(&lauf.state, luecke);
    beginFeld(a, lauf, kEinz + "/E3300201", {1, 1, 2, 1});
    EXPECT_EQ("Erste GmbH in Berlin (2)", text(voll));
    EXPECT_EQ("$E3300203.Wert$, $E3300201.Wert$, 2. Unternehmer", text(luecke));
    const auto zeilen = lauf.logger.lines();
    ASSERT_EQ(1u, zeilen.size()) << "the later text comes first";
    EXPECT_EQ("4 Kein Wert für Variablenersetzung im Blocktext vorhanden! (" + kEinz + "/E3300203)", zeilen[0]);
}

TEST(BlockVariable, AValueThatLooksLikeAVariablePrintsLiterally)
{
    Lauf lauf;
    // The value holds a variable of each kind, one of them its own name. If inserted text were
    // searched again, it would be replaced by itself over and over.
    lauf.daten.setze(kEinz + "/E3300201", "$E3300201.Wert$ und $#" + kEinz + "$", {1, 1, 1, 1});
    lauf.daten.setze(kEinz + "/E3300202", "$", {1, 1, 1, 1});
    BlockVariableAttendant a;
    auto c = kontext("$E3300201.Wert$ / $E3300202.Wert$E3300202.Wert$ / $#" + kEinz + "$");
    a.addFormatContext(&lauf.state, c);
    beginFeld(a, lauf, kEinz + "/E3300201", {1, 1, 1, 1});
    // The inserted "$" joins the text after it into a new variable, which is not filled either.
    EXPECT_EQ("$E3300201.Wert$ und $#" + kEinz + "$ / $E3300202.Wert$ / 1", text(c));
}

TEST(BlockVariable, AppendsTheNameOfAParticipant)
{
    Lauf lauf;
    lauf.daten.setze("/Allg/Beteiligter", "B7", {1, 1});
    // The value B7 is itself a key: the name is looked up under /_Beteiligter_/ and goes in
    // brackets to the end of the whole text, here after the colon, not right behind the variable.
    lauf.daten.setze("/_Beteiligter_/B7", "Anna Muster", {1, 1});
    BlockVariableAttendant a;
    auto c = kontext("Angaben zu $Beteiligter.Wert$:", "/Allg");
    a.addFormatContext(&lauf.state, c);
    beginFeld(a, lauf, "/Allg/E1", {1, 1});
    EXPECT_EQ("Angaben zu B7: (Anna Muster)", text(c));
}

TEST(BlockVariable, WithoutStoreOrServiceTheTextsStayAsWritten)
{
    Lauf ohneEbene;
    // Takes away the one level that Lauf opened. The attendant is then called directly, because
    // the beginFeld helper would open a new level.
    ohneEbene.state.popLevel();
    BlockVariableAttendant a;
    auto c = kontext(kUeberschrift);
    a.addFormatContext(&ohneEbene.state, c);
    a.beginFeld(&ohneEbene.state, nullptr, nullptr);
    EXPECT_EQ(2, c->referenceCount()) << "still pending";
    EXPECT_TRUE(hatZeile(ohneEbene.logger, "4 Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch"));

    Lauf ohneService(false);
    auto d = kontext(kUeberschrift);
    // The same attendant now serves a second run. Its field settles just the context added with
    // that run's state, and the one from the first run keeps waiting.
    a.addFormatContext(&ohneService.state, d);
    beginFeld(a, ohneService, kEinz + "/E3300201", {1, 1, 3, 1});
    EXPECT_EQ(kUeberschrift, text(d));
    EXPECT_EQ(1, d->referenceCount()) << "dropped unchanged";
    EXPECT_EQ(kUeberschrift, text(c));
    EXPECT_EQ(2, c->referenceCount()) << "the other context stays pending";
    EXPECT_TRUE(hatZeile(ohneService.logger, "4 Es kann kein Steuerfallobjekt im BasicIteratorAttendant ermittelt werden."));
}

TEST(BlockVariable, LargeTextsAndValuesAreFilledInOnePass)
{
    Lauf lauf;
    const std::string gross(10 * 1024 * 1024, 'x');
    // Together with the 100000 variables behind it, this size shows up any replacement in place:
    // moving some 10 MB for each variable would add up to about 10^12 bytes.
    lauf.daten.setze(kEinz + "/E3300201", gross + "$E3300201.Wert$", {1, 1, 7, 1});
    BlockVariableAttendant a;
    std::string viele;
    for (int i = 0; i < 100000; ++i) {
        viele += "$#" + kEinz + "$,";
    }
    // The byte order mark, the zero byte and the four-byte character have to come through
    // unchanged. The zero is added as a std::string because a literal would end at it.
    auto c = kontext("\xEF\xBB\xBF" "$E3300201.Wert$|" + viele + std::string(1, '\0') + "\xF0\x9F\x98\x80");
    a.addFormatContext(&lauf.state, c);
    beginFeld(a, lauf, kEinz + "/E3300201", {1, 1, 7, 1});
    const std::string t = text(c);
    std::string erwartet = "\xEF\xBB\xBF" + gross + "$E3300201.Wert$|";
    for (int i = 0; i < 100000; ++i) {
        erwartet += "7,";
    }
    // Compared as a bool, so that a failure reports the size and not two texts of over 10 MB.
    EXPECT_TRUE(t == erwartet + std::string(1, '\0') + "\xF0\x9F\x98\x80") << t.size() << " bytes";
}
