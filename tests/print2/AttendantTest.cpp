// The iterator attendants on the engine's stores: spacing, field variables, counters, help columns.

#include "ustq71/UStQ71GenericIteratorAttendant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/print2/FormatTemplate.h"
#include "platform/print2/PrintKeys.h"
#include "print2/AttendantTestSupport.h"
#include "print2/EngineTestSupport.h"

using tavo::print2::BaseIntrusivePtr;
using tavo::print2::DataField;
using tavo::print2::DataFieldWerte;
using tavo::print2::FormatState;
using tavo::ustq71::UStQ71GenericIteratorAttendant;
using testprint::Ebene;
using testprint::hatZeile;
using testprint::Lauf;

namespace {

// The names come from the same functions the printing code offers, so the checks do not depend on
// their spelling.
const std::string kKz = tavo::print2::getPrintOutput_VAR_FIELD_KZ();
const std::string kKzWert = tavo::print2::getPrintOutput_VAR_FIELD_KZVALUE();
const std::string kWert = tavo::print2::getPrintOutput_VAR_FIELD_VALUE();
const std::string kSb = tavo::print2::getPrintOutput_VAR_FIELD_SB();
const std::string kZaehler = tavo::print2::getContext_KEY_FELDMITKZ_NUMMER();
const std::string kLetzterSb = tavo::print2::getContext_KEY_LETZTER_SB();

// Builds a money field whose value is a whole number of cents: "190000" with two decimal places
// prints as 1.900,00. Without a Kennzahl the id ends in E0000000, which the log checks rely on.
// The returned pointer owns the field, so it must live as long as the raw pointer passed to the
// attendant is used.
BaseIntrusivePtr<DataField> feld(const std::string& wert, const std::string& kennzahl = "",
                                 const std::string& sachbereich = "", bool murn = false)
{
    DataFieldWerte w;
    w.kennung = "/USt2A/Test/E" + (kennzahl.empty() ? std::string("0000000") : kennzahl);
    w.wert = wert;
    w.formatName = "GeldBetragMitCent";
    w.nachkommastellen = 2;
    w.kennzahl = kennzahl;
    w.sachbereich = sachbereich;
    w.murnMarkierung = murn;
    return new DataField(w);
}

// Prints one field on a level of its own, as the engine does, and hands the
// field's variables back through the callback while the level is open.
template <class A, class Pruefung>
void druckeFeld(A& attendant, Lauf& lauf, const BaseIntrusivePtr<DataField>& f, Pruefung pruefung)
{
    // The field's variables live on this level and vanish with popLevel, so the callback has to
    // run between beginFeld and popLevel.
    lauf.state.pushLevel(Ebene::Feld);
    attendant.beginFeld(&lauf.state, nullptr, f.get());
    pruefung();
    attendant.endFeld(&lauf.state, nullptr, f.get());
    lauf.state.popLevel();
}

// For fields printed only for their effect on the log or on global variables.
template <class A>
void druckeFeld(A& attendant, Lauf& lauf, const BaseIntrusivePtr<DataField>& f)
{
    druckeFeld(attendant, lauf, f, [] {});
}

// A state that has no global store.
class OhneGlobale final : public FormatState {
public:
    bool getVariables(BaseIntrusivePtr<tavo::print2::FormatStateVariables>& out, variable_scope_t scope) const override
    {
        // The global scope is refused before the base class is asked, so out stays untouched;
        // other scopes behave as usual.
        return scope != SCOPE_GLOBAL && FormatState::getVariables(out, scope);
    }
};

}  // namespace

TEST(IteratorAttendant, SpacesOnlyTheFirstFieldOfABlockAndOfEachRepetitionArea)
{
    Lauf lauf;
    UStQ71GenericIteratorAttendant a;
    lauf.state.pushLevel(Ebene::Block);
    a.beginBlock(&lauf.state, nullptr);
    // No spacing is defined yet, so the default of 5 is used and the log says so.
    druckeFeld(a, lauf, feld("1"), [&] { EXPECT_EQ("5", lauf.text("haru.platzDavor")); });
    EXPECT_TRUE(hatZeile(lauf.logger, "1 Abstandswert nicht als Variable 'layout.pdf.zeilenabstand.erstesFeldImBlock' "
                                      "in der Seitenbeschreibung definiert - ignoriere und benutze Default: 5"));
    // The first field has used up the block's spacing. Each field has a level of its own, so the
    // earlier value cannot show through and the variable reads as missing.
    druckeFeld(a, lauf, feld("2"), [&] { EXPECT_EQ("<fehlt>", lauf.text("haru.platzDavor")); });

    // A repetition area inside the block starts over, with the template's spacing.
    lauf.state.global().setStringVariable("layout.pdf.zeilenabstand.erstesFeldImBlock", "2");
    lauf.state.pushLevel(Ebene::MZIBereich);
    a.beginMZIBereich(&lauf.state, nullptr, 3);
    EXPECT_EQ("3", lauf.text("mzibereich.aktuellerMZI"));
    druckeFeld(a, lauf, feld("3"), [&] { EXPECT_EQ("2", lauf.text("haru.platzDavor")); });
    druckeFeld(a, lauf, feld("4"), [&] { EXPECT_EQ("<fehlt>", lauf.text("haru.platzDavor")); });
    // The area's first field sets this flag back to 0, which is why field 4 gets no spacing.
    EXPECT_EQ(0, lauf.zahl("setzeAbstandVorErstemFeld"));
    lauf.state.popLevel();
    lauf.state.popLevel();

    // A new block arms the spacing again. It is 2 now, not the default 5, because the global
    // variable set above outlasts the levels.
    lauf.state.pushLevel(Ebene::Block);
    a.beginBlock(&lauf.state, nullptr);
    druckeFeld(a, lauf, feld("5"), [&] { EXPECT_EQ("2", lauf.text("haru.platzDavor")); });
}

TEST(IteratorAttendant, PublishesTheFormattedValueKennzahlAndSachbereichOfTheField)
{
    Lauf lauf;
    UStQ71GenericIteratorAttendant a;
    druckeFeld(a, lauf, feld("190000", "81", "11"), [&] {
        EXPECT_EQ("1.900,00", lauf.text(kWert));
        EXPECT_EQ("81", lauf.text(kKz));
        EXPECT_EQ("1.900,00", lauf.text(kKzWert));
        EXPECT_EQ("11", lauf.text(kSb));
        EXPECT_EQ("99", lauf.text(tavo::print2::getPrintOutput_VAR_FIELD_SBKEY()));
        EXPECT_EQ("", lauf.text(tavo::print2::getPrintOutput_VAR_FIELD_MURNMARKIERUNG()));
    });
    // The value is still formatted, 5 cents as 0,05, but Kennzahl, its value and the Sachbereich
    // are not set at all, rather than set to empty text.
    druckeFeld(a, lauf, feld("5"), [&] {
        EXPECT_EQ("0,05", lauf.text(kWert));
        EXPECT_EQ("<fehlt>", lauf.text(kKz));
        EXPECT_EQ("<fehlt>", lauf.text(kKzWert));
        EXPECT_EQ("<fehlt>", lauf.text(kSb));
    });
    EXPECT_TRUE(hatZeile(lauf.logger, "1 Keine Kennzahl fuer Feld mit ID=/USt2A/Test/E0000000 gesetzt"));

    // The mark needs both the field's flag and the global text k_murn_markierung. While that text
    // is undefined only a log line appears; once it is "M", the same field publishes "M".
    druckeFeld(a, lauf, feld("1", "", "", true));
    EXPECT_TRUE(hatZeile(lauf.logger, "4 Keine Definition fuer \"k_murn_markierung\" gefunden"));
    lauf.state.global().setStringVariable("k_murn_markierung", "M");
    druckeFeld(a, lauf, feld("1", "", "", true),
               [&] { EXPECT_EQ("M", lauf.text(tavo::print2::getPrintOutput_VAR_FIELD_MURNMARKIERUNG())); });
}

TEST(IteratorAttendant, CountsTheFieldsWithKennzahlAndRemembersTheLastSachbereich)
{
    Lauf lauf;
    UStQ71GenericIteratorAttendant a;
    int zaehler = -1;
    druckeFeld(a, lauf, feld("1"));
    // A field without Kennzahl does not even create the counter, so the lookup fails instead of
    // giving 0.
    EXPECT_FALSE(lauf.state.global().getIntVariable(kZaehler, zaehler));
    druckeFeld(a, lauf, feld("1", "81", "11"));
    ASSERT_TRUE(lauf.state.global().getIntVariable(kZaehler, zaehler));
    EXPECT_EQ(1, zaehler);
    druckeFeld(a, lauf, feld("1", "86", "12"));
    druckeFeld(a, lauf, feld("1"));
    lauf.state.global().getIntVariable(kZaehler, zaehler);
    // Four fields were printed, but only those with 81 and 86 count.
    EXPECT_EQ(2, zaehler);
    EXPECT_TRUE(hatZeile(lauf.logger, "1 Setze " + kZaehler + " auf : 2"));

    std::string letzter;
    ASSERT_TRUE(lauf.state.global().getStringVariable(kLetzterSb, letzter));
    EXPECT_EQ("12", letzter) << "a field without Sachbereich leaves the last one";
}

TEST(IteratorAttendant, WithoutAStoreNothingIsPublished)
{
    Lauf ohneEbene;
    // Lauf starts with one level open; removing it leaves no local store to write to.
    ohneEbene.state.popLevel();
    UStQ71GenericIteratorAttendant a;
    a.beginBlock(&ohneEbene.state, nullptr);
    // The temporary field lives until the end of this statement, long enough for the call.
    a.beginFeld(&ohneEbene.state, nullptr, feld("1", "81").get());
    a.beginMehrfachangabe(&ohneEbene.state, nullptr);
    const auto zeilen = ohneEbene.logger.lines();
    // One message for each of the three calls shows that each of them stops at the missing store.
    EXPECT_EQ(3, std::count(zeilen.begin(), zeilen.end(),
                            "4 Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch"))
        << ::testing::PrintToString(zeilen);

    // The reverse case: a local level is open but the global store is missing, and the local one
    // must stay empty as well.
    OhneGlobale state;
    state.pushLevel(Ebene::Feld);
    a.beginFeld(&state, nullptr, feld("1", "81").get());
    EXPECT_TRUE(state.getLocalVariables()->entries().empty()) << "the base does not run either";
}

TEST(IteratorAttendant, PublishesFormSubAreaAndNoServiceLeavesTheRawValue)
{
    // With false the run has no DataSetService. The attendant logs that and carries on: the value
    // 12 is still published, as 0,12.
    Lauf lauf(false);
    UStQ71GenericIteratorAttendant a;
    BaseIntrusivePtr<tavo::print2::FormatTemplate> vorlage(
        new tavo::print2::FormatTemplate("FV", new tavo::print2::XMLConfigObject()));
    tavo::print2::FormatTemplateInstance instanz(vorlage.get());
    a.beginVordruck(&lauf.state, &instanz, 3);
    a.beginUntersachbereich(&lauf.state, nullptr, 7);
    EXPECT_EQ("3", lauf.text("vordrucknr"));
    EXPECT_EQ("FV", lauf.text("vordruck.name"));
    EXPECT_EQ("7", lauf.text("untersachbereich.aktuellerUSB"));
    druckeFeld(a, lauf, feld("12"), [&] { EXPECT_EQ("0,12", lauf.text(kWert)); });
    EXPECT_TRUE(hatZeile(lauf.logger, "4 DataSetService nicht gefunden - wird ignoriert"));
}

TEST(IteratorAttendant, MarksMultipleEntryRowsWhoseFirstColumnIsAHelpColumn)
{
    struct Fall {
        std::vector<std::pair<std::string, std::string>> angaben;  // position, vorlageRef
        std::string erwartet;
    };
    // Only an entry at position 1 decides, whatever its place in the list, and it must refer to
    // angabe_mitOderOhneKennzahl. In the second case position 1 refers to angabe_xfeld, in the
    // third no entry has position 1, and in the fourth the position is empty.
    const std::vector<Fall> faelle = {
        {{{"1", "angabe_mitOderOhneKennzahl"}, {"2", "angabe_mitOderOhneKennzahl"}}, "ja"},
        {{{"2", "angabe_mitOderOhneKennzahl"}, {"1", "angabe_xfeld"}}, "<fehlt>"},
        {{{"2", "angabe_mitOderOhneKennzahl"}, {"3", "angabe_mitOderOhneKennzahl"}}, "<fehlt>"},
        {{{"", "angabe_mitOderOhneKennzahl"}}, "<fehlt>"},
    };
    for (const Fall& f : faelle) {
        Lauf lauf;
        lauf.state.pushLevel(Ebene::Zeile);
        BaseIntrusivePtr<tavo::print2::FormatTemplateGroup> gruppe(
            new tavo::print2::FormatTemplateGroup("mehrfachangabe", new tavo::print2::XMLConfigObject()));
        for (const auto& [position, vorlageRef] : f.angaben) {
            BaseIntrusivePtr<tavo::print2::XMLConfigObject> k(new tavo::print2::XMLConfigObject());
            k->configure("angabe", {{"position", position}, {"vorlageRef", vorlageRef}});
            gruppe->addMember(new tavo::print2::FormatTemplate("/X", k));
        }
        tavo::print2::FormatTemplateInstance instanz(gruppe.get());
        // A fresh attendant for each case keeps anything from the previous one out of the result.
        UStQ71GenericIteratorAttendant().beginMehrfachangabe(&lauf.state, &instanz);
        EXPECT_EQ(f.erwartet, lauf.text("mehrfachangabe.hat.hilfsspalte")) << f.angaben.front().second;
    }
}

TEST(IteratorAttendant, NamesLegalFormsAndReligionsByCodeAndYear)
{
    Lauf lauf;
    UStQ71GenericIteratorAttendant a;
    // Carries just the field id and the value. The default id matters only for religion code 10,
    // which derives a second field from it.
    auto item = [](const std::string& wert, const std::string& kennung = "/X/0100402") {
        tavo::print2::DataItem i;
        i.add(tavo::print2::DataItemSetTAVOData2::getPropertyFeldkennung(), kennung);
        i.add(tavo::print2::DataItemSetTAVOData2::getPropertyWert(), wert);
        return i;
    };
    // The code must match exactly: " 35 " is not trimmed to 35. Text, an empty code and a number
    // too large for 32 bits give the unknown-key text instead of an exception.
    const std::vector<std::pair<std::string, std::string>> rechtsformen = {
        {"21", "Offene Handelsgesellschaft"}, {"35", "Gesellschaft mit beschränkter Haftung"}, {" 35 ", "Schlüssel unbekannt"},
        {"30", "Schlüssel unbekannt"},       {"abc", "Schlüssel unbekannt"},
        {"", "Schlüssel unbekannt"},          {"99999999999", "Schlüssel unbekannt"}};
    for (const auto& [code, text] : rechtsformen) {
        EXPECT_EQ(text, a.getRechtsformText(item(code))) << code;
    }

    struct Religion {
        std::string code;
        int jahr;
        std::string text;
    };
    // Codes are valid for certain years, and the pairs sit on the limits: 06 is known in 2011 but
    // not in 2012, 24 from 2006 but not in 2005. Code 10 stays valid but changes its spelling
    // between 2011 and 2023.
    for (const Religion& r : std::vector<Religion>{{"06", 2011, "evangelisch-uniert"},
                                                   {"06", 2012, "Schlüssel unbekannt"},
                                                   {"24", 2005, "Schlüssel unbekannt"},
                                                   {"24", 2006, "jüdische Gemeinde Hamburg"},
                                                   {"20", 1999, "Schlüssel unbekannt"},
                                                   {"25", 2023, "Israelitische Religionsgemeinschaft Baden"},
                                                   {"10", 2023, "Sonstige"},
                                                   {"10", 2011, "sonstige"},
                                                   {"77", 2023, "Schlüssel unbekannt"}}) {
        EXPECT_EQ(r.text, a.getReligionText(&lauf.state, item(r.code), r.jahr)) << r.code << " " << r.jahr;
    }
    // Code 10 takes the free-religion field beside the religion field (key + 20).
    lauf.daten.pfade["0100422"] = "/X/0100422";
    // For the item's key 0100402 this is 0100422. The path entry leads from that key to the full
    // id, and the text stored there replaces "Sonstige".
    lauf.daten.setze("/X/0100422", "Buddhistisch");
    EXPECT_EQ("Buddhistisch", a.getReligionText(&lauf.state, item("10"), 2023));
    EXPECT_EQ("Sonstige", a.getReligionText(&lauf.state, item("10", "/X/0100499"), 2023)) << "no free-religion key";

    Lauf ohneService(false);
    // Without the service the answer is empty, not the unknown-key text.
    EXPECT_EQ("", a.getReligionText(&ohneService.state, item("01"), 2023));
}
