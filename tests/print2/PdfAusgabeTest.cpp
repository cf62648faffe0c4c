// tavo-host prints the example delivery; the PDF is checked with the PDF tools as a reader would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "print2/Befehl.h"
#include "print2/EngineTestSupport.h"

using testprint::Ergebnis;
using testprint::starte;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kBeispiel = std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml";

}  // namespace

TEST(PdfAusgabe, TavoHostPrintsTheExampleAsAnA4PdfWithHeadingsAndDisplayValues)
{
    testprint::TempDatei pdf("beispiel.pdf");
    const Ergebnis lauf = starte(std::string(Q71_TAVO_HOST) + " process '" + kBeispiel + "' --pdf " + pdf.pfad());
    ASSERT_THAT(lauf.ausgabe, HasSubstr("print: 0")) << lauf.ausgabe;
    ASSERT_TRUE(pdf.existiert());

    const Ergebnis pruefung = starte("qpdf --check " + pdf.pfad());
    EXPECT_EQ(0, pruefung.status) << pruefung.ausgabe;
    const Ergebnis info = starte("pdfinfo " + pdf.pfad());
    EXPECT_THAT(info.ausgabe, HasSubstr("(A4)")) << info.ausgabe;

    const Ergebnis text = starte("pdftotext -enc UTF-8 " + pdf.pfad() + " -");
    ASSERT_EQ(0, text.status) << text.ausgabe;
    for (const char* erwartet : {"Umsatzsteuererklärung 2023", "A. Allgemeine Angaben",
                                 "C. Steuerpflichtige Lieferungen, sonstige Leistungen und unentgeltliche Wertabgaben",
                                 "L. Berechnung der zu entrichtenden Umsatzsteuer", "Muster Elektro GmbH",
                                 "Freiburg im Breisgau", "100.000", "19.000,00", "11.900,00", "X (= Ja)",
                                 "Seite 1/3", "Datenschutzhinweis"}) {
        EXPECT_THAT(text.ausgabe, HasSubstr(erwartet));
    }
    for (const char* leer : {"B. Angaben zur Besteuerung der Kleinunternehmer", "E. Innergemeinschaftliche Erwerbe",
                             "Anlage UN", "$", "19000,00"}) {
        EXPECT_THAT(text.ausgabe, Not(HasSubstr(leer)));
    }
}

TEST(PdfAusgabe, TavoHostWritesNoFileWithTheNoFileSwitch)
{
    testprint::TempDatei pdf("ohne.pdf");
    const Ergebnis lauf =
        starte(std::string(Q71_TAVO_HOST) + " process '" + kBeispiel + "' --pdf " + pdf.pfad() + " --no-pdf-file --preview");
    EXPECT_THAT(lauf.ausgabe, HasSubstr("print: 0")) << lauf.ausgabe;
    EXPECT_FALSE(pdf.existiert());
}
