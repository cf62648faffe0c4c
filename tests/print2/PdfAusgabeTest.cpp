// tavo-host prints the example delivery; the PDF is checked with the PDF tools as a reader would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "print2/Befehl.h"
#include "print2/EngineTestSupport.h"

using testprint::Ergebnis;
using testprint::starte;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kBeispiel = std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml";
const std::string kFiskalvertreter = std::string(Q71_EXAMPLES_DIR) + "/ust2023-fiskalvertreter.xml";

// The text of the PDF that tavo-host prints of a delivery, in reading order.
std::string druckText(const std::string& beispiel, const std::string& name)
{
    testprint::TempDatei pdf(name);
    // The paths of the host and the PDF go into the command without quotes, so they must not
    // contain spaces. Only the delivery's path is quoted.
    const Ergebnis lauf = starte(std::string(Q71_TAVO_HOST) + " process '" + beispiel + "' --pdf " + pdf.pfad());
    // EXPECT is used because the function returns a string. After a failed run the remaining
    // commands still execute, and their output goes into the messages.
    EXPECT_THAT(lauf.ausgabe, HasSubstr("print: 0")) << lauf.ausgabe;
    const Ergebnis pruefung = starte("qpdf --check " + pdf.pfad());
    EXPECT_EQ(0, pruefung.status) << pruefung.ausgabe;
    // The final "-" sends the text to standard output, where starte() collects it. It is read
    // while pdf is still in scope.
    const Ergebnis text = starte("pdftotext -enc UTF-8 " + pdf.pfad() + " -");
    EXPECT_EQ(0, text.status) << text.ausgabe;
    return text.ausgabe;
}

}  // namespace

TEST(PdfAusgabe, TavoHostPrintsTheExampleAsAnA4PdfWithHeadingsAndDisplayValues)
{
    testprint::TempDatei pdf("beispiel.pdf");
    const Ergebnis lauf = starte(std::string(Q71_TAVO_HOST) + " process '" + kBeispiel + "' --pdf " + pdf.pfad());
    // ASSERT ends the test here, since the tools below would only report follow-up errors without
    // a printed file.
    ASSERT_THAT(lauf.ausgabe, HasSubstr("print: 0")) << lauf.ausgabe;
    ASSERT_TRUE(pdf.existiert());

    const Ergebnis pruefung = starte("qpdf --check " + pdf.pfad());
    EXPECT_EQ(0, pruefung.status) << pruefung.ausgabe;
    const Ergebnis info = starte("pdfinfo " + pdf.pfad());
    EXPECT_THAT(info.ausgabe, HasSubstr("(A4)")) << info.ausgabe;

    const Ergebnis text = starte("pdftotext -enc UTF-8 " + pdf.pfad() + " -");
    ASSERT_EQ(0, text.status) << text.ausgabe;
    // Covers headings, names, amounts in display form, the template text of a tick box and the
    // page count.
    for (const char* erwartet : {"Umsatzsteuererklärung 2023", "A. Allgemeine Angaben",
                                 "C. Steuerpflichtige Lieferungen, sonstige Leistungen und unentgeltliche Wertabgaben",
                                 "L. Berechnung der zu entrichtenden Umsatzsteuer", "Muster Elektro GmbH",
                                 "Freiburg im Breisgau", "100.000", "19.000,00", "11.900,00", "X (= Ja)",
                                 "Seite 1/3", "Datenschutzhinweis"}) {
        EXPECT_THAT(text.ausgabe, HasSubstr(erwartet));
    }
    // Sections without data must not appear at all. A "$" would be a template expression left
    // unresolved, and "19000,00" an amount that missed its formatter.
    for (const char* leer : {"B. Angaben zur Besteuerung der Kleinunternehmer", "E. Innergemeinschaftliche Erwerbe",
                             "Anlage UN", "$", "19000,00"}) {
        EXPECT_THAT(text.ausgabe, Not(HasSubstr(leer)));
    }
}

TEST(PdfAusgabe, TavoHostWritesNoFileWithTheNoFileSwitch)
{
    testprint::TempDatei pdf("ohne.pdf");
    // --pdf still names a target, so the missing file is due to --no-pdf-file. The print itself
    // has to run and report 0.
    const Ergebnis lauf =
        starte(std::string(Q71_TAVO_HOST) + " process '" + kBeispiel + "' --pdf " + pdf.pfad() + " --no-pdf-file --preview");
    EXPECT_THAT(lauf.ausgabe, HasSubstr("print: 0")) << lauf.ausgabe;
    EXPECT_FALSE(pdf.existiert());
}

TEST(PdfAusgabe, PlainDeclarationShowsKennzahlenBesideValuesAndNumbersTheRepresentedEntrepreneurs)
{
    const std::string text = druckText(kFiskalvertreter, "fiskalvertreter.pdf");
    for (const char* erwartet :
         {"Umsatzsteuererklärung 2023", "Muster Fiskalvertretung GmbH", "Fiskalvertretung", "250.000", "47.500,00",
          "49.600,00", "12.300,00", "1.900,00", "Anlage FV zur Umsatzsteuererklärung 2023",
          "Aufstellung aller vertretenen Unternehmer", "1. Unternehmer", "2. Unternehmer", "3. Unternehmer",
          "Alpenländische Textil AG", "Nordic Wood Trading AS", "Great Lakes Instruments Inc.", "150.000",
          "280.000", "Seite 1 von 3"}) {
        EXPECT_THAT(text, HasSubstr(erwartet));
    }
    // The delivery has three entrepreneurs, so the numbering must stop there.
    EXPECT_THAT(text, Not(HasSubstr("4. Unternehmer")));
    EXPECT_THAT(text, Not(HasSubstr("1900,00")));
    // Sachbereich and Kennzahl stand just before the value they belong to.
    const struct {
        const char* kennzahl;
        const char* wert;
    } paare[] = {{"126", "1 \\(= Ja\\)"}, {"11\\.177", "47\\.500,00"}, {"11\\.320", "12\\.300,00"},
                 {"11\\.820", "1\\.900,00"}};
    // Both parts of a pair are regular expressions, hence the escaped points and brackets. The
    // Kennzahl has to begin a line: "(^|\\n)" covers the first line and the later ones. "\\s+"
    // lets the value follow after spaces or on the next line, whichever pdftotext produces.
    for (const auto& [kennzahl, wert] : paare) {
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\\n)") + kennzahl + "\\s+" + wert)))
            << kennzahl << " " << wert << "\n" << text;
    }
    // The entrepreneurs are printed in delivery order.
    EXPECT_LT(text.find("1. Unternehmer"), text.find("Alpenländische Textil AG"));
    // find() returns the first occurrence. The loop above has already shown that each of these
    // texts is present, so the comparisons are between real positions.
    EXPECT_LT(text.find("Alpenländische Textil AG"), text.find("2. Unternehmer"));
    EXPECT_LT(text.find("2. Unternehmer"), text.find("Nordic Wood Trading AS"));
    EXPECT_LT(text.find("3. Unternehmer"), text.find("Great Lakes Instruments Inc."));
}

// The command is the same as for the plain declaration, so the delivery itself decides whether
// Kennzahlen are shown. "11.177" and "11.820" are combinations that the plain declaration does
// print.
TEST(PdfAusgabe, PrintOfTransmittedDataHidesKennzahlen)
{
    const std::string text = druckText(kBeispiel, "uebermittelt.pdf");
    EXPECT_THAT(text, HasSubstr("900,00"));
    for (const char* kennzahl : {"11.177", "11.820", "Anlage FV"}) {
        EXPECT_THAT(text, Not(HasSubstr(kennzahl)));
    }
}
