// One declaration in its print variants, printed by tavo-host through the
// plug-in and read back with pdftotext as a reader of the PDF would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "print2/Befehl.h"
#include "print2/EngineTestSupport.h"

using testprint::Ergebnis;
using testprint::starte;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Binary mode keeps the line ends as they are, which the multi-line search text in erklaerung()
// depends on. A file that cannot be opened gives an empty string, and the next ersetze() then
// fails.
std::string lies(const std::string& pfad)
{
    std::ifstream in(pfad, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the first occurrence only. A missing search text fails the test instead of passing the
// input on unnoticed, but the assertion leaves just this function, so the caller continues with
// the unchanged text.
void ersetze(std::string& text, const std::string& alt, const std::string& neu)
{
    const std::size_t pos = text.find(alt);
    ASSERT_NE(pos, std::string::npos) << alt;
    text.replace(pos, alt.size(), neu);
}

// The example declaration, sent without authentication and without test
// marker, with a transmission time.
std::string erklaerung()
{
    std::string x = lies(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml");
    ersetze(x, "<Vorgang>send-Auth</Vorgang>", "<Vorgang>send-NoSig</Vorgang>");
    ersetze(x, "<Testmerker>700000004</Testmerker>", "<Testmerker>000000000</Testmerker>");
    // The search text includes the line break and the tab between the two closing tags, so
    // reindenting the example file breaks this step.
    ersetze(x, "</DatenLieferant>\n\t</TransferHeader>",
            "</DatenLieferant>\n\t\t<EingangsDatum>20240201093005</EingangsDatum>\n\t</TransferHeader>");
    return x;
}

// The delivery with its one block twice, under the tickets T1 and T2; the
// second with another company name.
std::string zweiBloecke()
{
    const std::string x = erklaerung();
    const std::size_t anfang = x.find("<Nutzdatenblock>");
    // The end lies behind the closing tag, so the piece cut out is a complete block and the rest
    // can be appended without overlap.
    const std::size_t ende = x.find("</Nutzdatenblock>") + std::string("</Nutzdatenblock>").size();
    std::string erster = x.substr(anfang, ende - anfang);
    std::string zweiter = erster;
    ersetze(erster, "USt2023-0001", "T1");
    ersetze(zweiter, "USt2023-0001", "T2");
    ersetze(zweiter, "<E3000901>Muster Elektro GmbH</E3000901>", "<E3000901>Zweite Firma GmbH</E3000901>");
    // Header and trailer are kept once, with both blocks between them in the order T1, T2.
    return x.substr(0, anfang) + erster + "\n" + zweiter + x.substr(ende);
}

// A folder of the test's own, empty at the start and removed at the end.
class Ordner {
public:
    explicit Ordner(const std::string& name) : pfad_("print2_e2e_" + name)
    {
        // Clears what an aborted earlier run may have left, since old PDF files would falsify the
        // checks for files that must not exist. The path is relative to the working directory.
        starte("rm -rf '" + pfad_ + "'");
        ::mkdir(pfad_.c_str(), 0755);
    }
    ~Ordner() { starte("rm -rf '" + pfad_ + "'"); }
    // A copy would remove the folder while the other object still uses it.
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    std::string operator/(const std::string& datei) const { return pfad_ + "/" + datei; }

private:
    std::string pfad_;
};

struct Ausdruck {
    Ergebnis lauf;
    std::string text;  // pdftotext in reading order
    std::string roh;   // in drawing order without any white space: the diagonal watermarks in one piece
};

// Writes the delivery next to the PDF and runs the host on it. Only the run's result is filled in;
// the texts stay empty until lesePdf() is called. The paths stand in single quotes for the shell
// and must not contain one, while the options are unquoted so that several can be passed.
Ausdruck drucke(const std::string& lieferung, const std::string& pdf, const std::string& optionen = "")
{
    const std::string datei = pdf + ".xml";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the host reads it.
    std::ofstream(datei, std::ios::binary) << lieferung;
    Ausdruck a;
    a.lauf = starte(std::string(Q71_TAVO_HOST) + " process '" + datei + "' --pdf '" + pdf + "' " + optionen);
    return a;
}

// Appends to the raw text, so it expects an object that has not been read into before.
void lesePdf(Ausdruck& a, const std::string& pdf)
{
    a.text = starte("pdftotext -enc UTF-8 '" + pdf + "' -").ausgabe;
    for (const char c : starte("pdftotext -raw -enc UTF-8 '" + pdf + "' -").ausgabe) {
        if (c != ' ' && c != '\n' && c != '\f' && c != '\r') {
            a.roh += c;
        }
    }
}

// One row of the parameter table: how the declaration is changed, the host options, and what the
// PDF must and must not contain. A null change function prints the declaration as erklaerung()
// returns it.
struct Variante {
    const char* name;
    std::function<void(std::string&)> aendere;
    const char* optionen;
    std::vector<std::string> enthalten;
    std::vector<std::string> fehlt;
    std::vector<std::string> wasserzeichen;  // in the raw text
    std::vector<std::string> keinWasserzeichen;
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by its name
// instead of a dump of the struct.
void PrintTo(const Variante& v, std::ostream* os) { *os << v.name; }

// Written without blanks because they are compared with the raw text, from which white space has
// been removed.
const std::vector<std::string> kWasserzeichen = {"FürIhreUnterlagen", "--Vorschau-Vorschau-Vorschau--"};

class Druckvariante : public ::testing::TestWithParam<Variante> {};

TEST_P(Druckvariante, PrintsWhatItsDocumentTypeShows)
{
    const Variante& v = GetParam();
    std::string lieferung = erklaerung();
    if (v.aendere) {
        v.aendere(lieferung);
    }
    // The name serves as folder name and as test name, so it may hold only letters and digits and
    // must be unique in the table.
    const Ordner dir(v.name);
    const std::string pdf = dir / "erklaerung.pdf";
    Ausdruck a = drucke(lieferung, pdf, v.optionen);
    // Stops here if the print failed, as there would be no PDF to read and the checks for absent
    // texts would pass on empty output.
    ASSERT_THAT(a.lauf.ausgabe, HasSubstr("print: 0")) << a.lauf.ausgabe;
    lesePdf(a, pdf);
    for (const std::string& s : v.enthalten) {
        EXPECT_THAT(a.text, HasSubstr(s));
    }
    for (const std::string& s : v.fehlt) {
        EXPECT_THAT(a.text, Not(HasSubstr(s)));
    }
    for (const std::string& s : v.wasserzeichen) {
        EXPECT_THAT(a.roh, HasSubstr(s));
    }
    for (const std::string& s : v.keinWasserzeichen) {
        EXPECT_THAT(a.roh, Not(HasSubstr(s)));
    }
}

// Adds an adviser behind the tax calculation, which switches the print to the layout with "Seite
// 1/3" and without the processing note.
void mitBerater(std::string& x)
{
    ersetze(x, "</Berech_USt>",
            "</Berech_USt><Mitwirk><Mitwirk_Erkl><E3002602>1</E3002602></Mitwirk_Erkl>"
            "<Bearb><E3002501>Beraterin</E3002501></Bearb></Mitwirk>");
}

// Turns back the replacement made in erklaerung(), so it works only on that function's result.
void authentifiziert(std::string& x)
{
    ersetze(x, "<Vorgang>send-NoSig</Vorgang>", "<Vorgang>send-Auth</Vorgang>");
}

// The rows differ in one respect each from the plain declaration, which carries neither watermark.
// Texts in the third and fourth list are looked for in the reading order text, those in the last
// two in the raw text.
INSTANTIATE_TEST_SUITE_P(
    EndeZuEnde, Druckvariante,
    ::testing::Values(
        Variante{"Erklaerung",
                 nullptr,
                 "",
                 {"Bearbeitungshinweis", "Kontrollzahl und/oder Datenerfassungsvermerk",
                  "2. Die weitere Bearbeitung richtet sich nach den Ergebnissen der maschinellen Verarbeitung.",
                  "Datenübermittlung 01.02.2024 09:30:05 Uhr", "Steuernummer 93081/50815", "Finanzamt 2893 BW",
                  "Seite 1 von 2", "11.177", "Eingangsstempel oder -datum"},
                 {"*** Testfall ***", "Ende der Angaben zur Mitwirkung"},
                 {},
                 kWasserzeichen},
        Variante{"Vorschau", nullptr, "--preview", {"Bearbeitungshinweis"}, {}, {"--Vorschau-Vorschau-Vorschau--"},
                 {"FürIhreUnterlagen"}},
        Variante{"Berater",
                 mitBerater,
                 "",
                 {"Seite 1/3", "Name: Beraterin", "Ende der Angaben zur Mitwirkung", "Muster Elektro GmbH"},
                 {"Bearbeitungshinweis", "11.177", "Eingangsstempel"},
                 {},
                 kWasserzeichen},
        Variante{"AuthentifiziertOhneBerater",
                 authentifiziert,
                 "",
                 {"Seite 1/3", "Die Steuererklärung wurde authentifiziert übermittelt."},
                 {"Bearbeitungshinweis", "11.177"},
                 {"FürIhreUnterlagen"},
                 {"--Vorschau-Vorschau-Vorschau--"}},
        Variante{"Testfall",
                 [](std::string& x) {
                     // Puts back the test marker that erklaerung() cleared.
                     ersetze(x, "<Testmerker>000000000</Testmerker>", "<Testmerker>700000004</Testmerker>");
                 },
                 "",
                 {"*** Testfall ***", "Bearbeitungshinweis"},
                 {},
                 {},
                 {}}),
    [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.name); });

TEST(EndeZuEnde, TwoBlocksGiveTwoFilesNamedByTicket)
{
    const Ordner dir("zwei");
    Ausdruck a = drucke(zweiBloecke(), dir / "erkl.pdf");
    ASSERT_THAT(a.lauf.ausgabe, HasSubstr("print: 0")) << a.lauf.ausgabe;
    Ausdruck erster;
    lesePdf(erster, dir / "erkl_T1.pdf");
    Ausdruck zweiter;
    lesePdf(zweiter, dir / "erkl_T2.pdf");
    EXPECT_THAT(erster.text, HasSubstr("Muster Elektro GmbH"));
    EXPECT_THAT(erster.text, Not(HasSubstr("Zweite Firma GmbH")));
    EXPECT_THAT(zweiter.text, HasSubstr("Zweite Firma GmbH"));
    EXPECT_THAT(zweiter.text, Not(HasSubstr("Muster Elektro GmbH")));
    // With two blocks the ticket is added to each name, and nothing is written under the name
    // given on the command line.
    EXPECT_FALSE(std::ifstream(dir / "erkl.pdf").good());
}

TEST(EndeZuEnde, AFailingSecondBlockLeavesOnlyTheFirstFile)
{
    const Ordner dir("zweiter_scheitert");
    // A folder stands where the second block's file would go.
    ::mkdir((dir / "erkl_T2.pdf").c_str(), 0755);
    Ausdruck a = drucke(zweiBloecke(), dir / "erkl.pdf");
    // The run reports the error of the second block although the first was printed, and the first
    // file stays readable.
    EXPECT_THAT(a.lauf.ausgabe, HasSubstr("print: 610501004")) << a.lauf.ausgabe;
    Ausdruck erster;
    lesePdf(erster, dir / "erkl_T1.pdf");
    EXPECT_THAT(erster.text, HasSubstr("Muster Elektro GmbH"));
    struct stat s {};
    // Cleaning up after the failed block must not remove what stood at its path before.
    ASSERT_EQ(::stat((dir / "erkl_T2.pdf").c_str(), &s), 0) << "the folder was removed";
    EXPECT_TRUE(S_ISDIR(s.st_mode));
}

}  // namespace
