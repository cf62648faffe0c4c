/*
 * Tests the box of the processing note at three depths: drawn straight from its constructor,
 * rendered from its XML element through a stub channel, and printed by the engine from a template.
 * A recorder stands in for the real drawing surface and turns lines and texts into strings, so
 * geometry is compared as plain text. A box has to be wrapped before it is drawn, and the zeichne
 * helper keeps that order. Engine runs go through Druck, whose protocol and log outlive the run
 * and are searched afterwards.
 */
#include "ustq71/UStQ71Bearbeitungshinweis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comp/tavooxa2/PrintUtils.h"
#include "host/HostLogger.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintService.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"
#include "ustq71/UStQ71PrintKlassen.h"

namespace p2 = tavo::print2;
using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using tavo::ustq71::UStQ71Bearbeitungshinweis;
using testprint::hatZeile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Records what the box draws, with coordinates rounded to 0.1 mm.
class Aufzeichner final : public p2::DruckZeichner {
public:
    // Entries read x1,y1-x2,y2 in drawing order; tests pick them by position, so a changed drawing
    // order fails them even if the picture stays the same.
    std::vector<std::string> linien;
    std::vector<std::string> texte;

    // Counts 0.1 per byte and ignores the other arguments, so wrapping does not depend on a font:
    // "Vermerk", 7 bytes, measures 0.7.
    double textBreite(const std::string& text, double, bool) const override { return 0.1 * text.size(); }
    void text(double x, double y, const std::string& text, double groesse, bool, double, double) override
    {
        texte.push_back(f(x) + "," + f(y) + "," + f(groesse) + ":" + text);
    }
    void linie(double x1, double y1, double x2, double y2, double) override
    {
        linien.push_back(f(x1) + "," + f(y1) + "-" + f(x2) + "," + f(y2));
    }
    void rechteck(double, double, double, double, double) override {}

private:
    static std::string f(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        return b;
    }
};

Aufzeichner zeichne(const UStQ71Bearbeitungshinweis& box)
{
    Aufzeichner a;
    const_cast<UStQ71Bearbeitungshinweis&>(box).umbreche(a);
    box.zeichne(a, 0, 0);
    return a;
}

TEST(Bearbeitungshinweis, DrawsThreeFramesAndFourTexts)
{
    const UStQ71Bearbeitungshinweis box(p2::DruckPosInfo(0, 0), "Titel", "Zeile 1", "Zeile 2", "Vermerk", 50);
    const Aufzeichner a = zeichne(box);
    // Each frame gives top, bottom, left and right. The outer one runs from 1 to 177, and the
    // mark's cell starts at 177 - 50 = 127; the texts checked by x stand 2 further in, at 1 + 2 =
    // 3 and 127 + 2 = 129.
    EXPECT_THAT(a.linien, ElementsAre(
                              // the whole box
                              "1.0,1.0-177.0,1.0", "1.0,41.0-177.0,41.0", "1.0,1.0-1.0,41.0", "177.0,1.0-177.0,41.0",
                              // the lower row
                              "1.0,21.0-177.0,21.0", "1.0,41.0-177.0,41.0", "1.0,21.0-1.0,41.0", "177.0,21.0-177.0,41.0",
                              // the cell of the mark
                              "127.0,21.0-177.0,21.0", "127.0,41.0-177.0,41.0", "127.0,21.0-127.0,41.0",
                              "177.0,21.0-177.0,41.0"));
    ASSERT_EQ(a.texte.size(), 4U);
    EXPECT_THAT(a.texte[0], ::testing::StartsWith("3.0,"));
    EXPECT_THAT(a.texte[0], ::testing::EndsWith(",8.0:Titel"));
    EXPECT_THAT(a.texte[1], ::testing::EndsWith(",6.0:Zeile 1"));
    EXPECT_THAT(a.texte[2], ::testing::EndsWith(",6.0:Zeile 2"));
    EXPECT_THAT(a.texte[3], ::testing::StartsWith("129.0,"));
    EXPECT_THAT(a.texte[3], ::testing::EndsWith(":Vermerk"));
    EXPECT_EQ(box.getAbstandDavor().mm(), 10);
    EXPECT_EQ(box.getAbstandDanach().mm(), 2);
}

TEST(Bearbeitungshinweis, ZeroWidthMarkSitsAtTheRightEdge)
{
    const UStQ71Bearbeitungshinweis box(p2::DruckPosInfo(0, 0), "Titel", "Zeile 1", "", "Vermerk", 0);
    const Aufzeichner a = zeichne(box);
    // Index 8 is the top edge of the third frame. With width 0 its left edge is 177 - 0, so the
    // line shrinks to a point, and the text, 2 further right, starts at 179.
    EXPECT_EQ(a.linien[8], "177.0,21.0-177.0,21.0");
    ASSERT_EQ(a.texte.size(), 3U) << "no second line";
    EXPECT_THAT(a.texte[2], ::testing::StartsWith("179.0,"));
}

struct Druck {
    testprint::FakePrintDaten daten;
    p2::ObjectFactory factory;
    p2::DruckProtokoll protokoll;
    HostLogger logger;

    int drucke(const std::string& attribute)
    {
        tavo::oxa2::PrintUtils::registerPrintClasses(factory, tavo::ustq71::getPrintKlassen());
        daten.setze("/USt2A/Allg/Unternehmen/E3000901", "Muster");
        testprint::Vorlagenteile t;
        t.laufdaten = "<vorlagentrigger name=\"Bearbeitungshinweis\" vorlageRef=\"box\"/>";
        t.formatvorlagen = "<vorlage id=\"box\"><HaruDruckUStQ71Bearbeitungshinweis xpos=\"0\" " + attribute +
                           "/></vorlage>";
        std::string vorlage = testprint::baueVorlage(t);
        // Ties the element name used in the template to the class name known to the factory; the
        // two differ by the prefix XML.
        const std::string reg = "<registrierklasse klassenname=\"XMLHaruDruckUStQ71Bearbeitungshinweis\" "
                                "elementname=\"HaruDruckUStQ71Bearbeitungshinweis\"/>";
        // Goes before the first registration of the base template, which therefore has to hold at
        // least one: with npos from find, insert would throw std::out_of_range.
        vorlage.insert(vorlage.find("<registrierklasse"), reg);
        ScopedLogging logging(&logger, nullptr);
        p2::DruckAuftrag a;
        a.daten = &daten;
        a.factory = &factory;
        a.druckvorlage = vorlage;
        a.protokoll = &protokoll;
        a.ohnePdfDatei = true;
        return p2::druckeNutzdatenblock(a);
    }
};

TEST(Bearbeitungshinweis, TheEngineCreatesItFromTheTemplate)
{
    Druck d;
    ASSERT_EQ(d.drucke("titel=\"Bearbeitungshinweis\" textzeile1=\"1. Eins\" textzeile2=\"2. Zwei\" "
                       "vermerk=\"Kontrollzahl und/oder Datenerfassungsvermerk\" breitevermerk=\"50\""),
              0);
    const std::string texte = testprint::alleTexte(d.protokoll);
    EXPECT_THAT(texte, HasSubstr("Bearbeitungshinweis|1. Eins|2. Zwei|Kontrollzahl und/oder Datenerfassungsvermerk|"));
    EXPECT_TRUE(hatZeile(d.logger, "tavo::ustq71::XMLHaruDruckUStQ71Bearbeitungshinweis::render"));
}

TEST(Bearbeitungshinweis, MissingRequiredAttributesPrintNothing)
{
    struct Fall {
        const char* attribute;
        const char* meldung;
    };
    // The return value stays 0 in these cases: the box is left out and the reason logged, but the
    // run does not fail. A width that is not a number, as in the third case, gives a message that
    // begins like the one for a missing width.
    for (const Fall& f :
         {Fall{"textzeile1=\"1. Eins\" vermerk=\"V\" breitevermerk=\"50\"",
               "4 Angaben zum Titel fuer die USt-Q71-Bearbeitungsbox fehlt - Ausgabe wird ignoriert!"},
          Fall{"titel=\"T\" textzeile1=\"1. Eins\" vermerk=\"V\"",
               "4 Breite fuer die Box des Datenverfassungsmerks des Bearbeitungshinweises ist nicht gesetzt."},
          Fall{"titel=\"T\" textzeile1=\"1. Eins\" vermerk=\"V\" breitevermerk=\"breit\"",
               "4 Breite fuer die Box des Datenverfassungsmerks"}}) {
        Druck d;
        ASSERT_EQ(d.drucke(f.attribute), 0) << f.attribute;
        EXPECT_THAT(testprint::alleTexte(d.protokoll), Not(HasSubstr("1. Eins"))) << f.attribute;
        EXPECT_TRUE(hatZeile(d.logger, f.meldung)) << f.attribute;
    }
}

}  // namespace

namespace {

class OhneKanal final : public p2::DruckKanal {
public:
    // Texts come back unresolved and there is no format state, so the element has to render from
    // its plain attributes.
    std::string aufloesen(const std::string& text) const override { return text; }
    p2::FormatState* getFormatState() const override { return nullptr; }
    double getSeitenbreite() const override { return 180; }
};

TEST(Bearbeitungshinweis, StandsAtTheElementsPosition)
{
    tavo::ustq71::XMLHaruDruckUStQ71Bearbeitungshinweis element;
    element.configure("HaruDruckUStQ71Bearbeitungshinweis",
                      {{"xpos", "5"}, {"titel", "T"}, {"vermerk", "V"}, {"breitevermerk", "50"}});
    element.setPlacement(p2::DruckPosInfo(5, 0), p2::DruckAbstaende());
    p2::DruckContainer ausgabe;
    OhneKanal kanal;
    element.render(kanal, ausgabe);
    ASSERT_EQ(ausgabe.getElemente().size(), 1U);
    const auto* box = dynamic_cast<const UStQ71Bearbeitungshinweis*>(ausgabe.getElemente().front().get());
    ASSERT_NE(box, nullptr);
    const Aufzeichner a = zeichne(*box);
    // Both edges move by the x position of 5, from 1 to 6 and from 177 to 182, so the width of 176
    // is kept; the mark's text moves from 129 to 134. Without text lines just the title and the
    // mark are drawn.
    EXPECT_EQ(a.linien.front(), "6.0,1.0-182.0,1.0");
    EXPECT_THAT(a.texte, ElementsAre(::testing::StartsWith("8.0,"), ::testing::StartsWith("134.0,")));
}

}  // namespace
