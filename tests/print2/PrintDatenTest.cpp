/*
 * Checks the view through which the print engine reads a declaration block. Values come from the
 * block and metadata such as Kennzahl, decimals and enumeration texts from the validator, so a
 * field can be known and still have no value. Each test builds its own Sicht, fills the block with
 * setze() and then questions PrintDaten, which sees the new values because it holds a pointer to
 * the block. Several tests also read the logger, since an unknown field or key is answered with a
 * substitute value and a message.
 */
#include "comp/tavooxa2/print/PrintDaten.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/HostLogger.h"
#include "platform/print2/PrintException.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"

using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using tavo::oxa2::OXAErklDaten;
using tavo::oxa2::OXAIdentifier;
using tavo::oxa2::PrintDaten;
using testprint::hatZeile;

namespace {

// The three fields differ in their metadata: this one has a Kennzahl and zero decimals, kName has
// no decimals defined, and kBesteuerung has enumeration texts.
const std::string kUmsatz = "/USt2A/Umsaetze/Tabelle/Ums_allg/E3003303";
const std::string kName = "/USt2A/Allg/Unternehmen/E3000901";
const std::string kBesteuerung = "/USt2A/Allg/Best_Art/E3002203";

// Built on first use and shared by all tests. PrintDaten keeps its address, and as a static it
// outlives every Sicht.
const tavo_q71_2023::QYValidator_tavo_q71_2023& validator()
{
    static tavo_q71_2023::QYValidator_tavo_q71_2023 v;
    return v;
}

// block comes before daten, which stores its address, and logger before logging. Destruction runs
// in reverse, so neither pointer outlives its target.
struct Sicht {
    OXAErklDaten block;
    PrintDaten daten{&block, 1, 3, &validator(), nullptr, "datei.pdf", nullptr};
    HostLogger logger;
    ScopedLogging logging{&logger, nullptr};

    void setze(const std::string& pfad, const std::string& wert, OXAIdentifier::Indices indices = {})
    {
        // Without indices the value goes to the first occurrence, {1, 1, 1, 1} for a path of four
        // parts.
        const OXAIdentifier id = indices.empty() ? OXAIdentifier(pfad, true) : OXAIdentifier(pfad, indices);
        block.addWert(&id, wert);
    }
};

}  // namespace

TEST(PrintDaten, AnswersTheMetadataOfAKennzahlFieldUntilTheStatusIsSet)
{
    Sicht s;
    const OXAIdentifier umsatz(kUmsatz, true);
    EXPECT_EQ("177", s.daten.getKennzahl(&umsatz));
    EXPECT_EQ("11", s.daten.getSachbereich(&umsatz));
    EXPECT_FALSE(s.daten.getFeldtyp(&umsatz).empty());
    EXPECT_TRUE(s.daten.getA12DV());
    // The status hides Kennzahl and Sachbereich only. Block index, block count and file name are
    // answered as before.
    s.daten.setStatus(true);
    EXPECT_EQ("", s.daten.getKennzahl(&umsatz));
    EXPECT_EQ("", s.daten.getSachbereich(&umsatz));
    EXPECT_EQ(1, s.daten.getNutzdatenblockIndex());
    EXPECT_EQ(3, s.daten.getNutzdatenblockAnzahl());
    EXPECT_EQ("datei.pdf", s.daten.getPdfFileName());
}

TEST(PrintDaten, WarnsAboutUnknownFieldsExceptHelperFields)
{
    Sicht s;
    const OXAIdentifier unbekannt("/USt2A/GibtEsNicht", true);
    const OXAIdentifier hilfsfeld("/_Beteiligter_/X", true);
    // An unknown field gives 0 with a warning, while a known field without decimals gives -1
    // without one, so the two cases stay distinguishable.
    EXPECT_EQ(0, s.daten.getNachkommastellen(&unbekannt));
    EXPECT_TRUE(hatZeile(s.logger, "3 Meta-Informationen zum Feld /USt2A/GibtEsNicht nicht gefunden"));
    // Cleared so that the empty log below speaks for the helper field alone.
    s.logger.clear();
    EXPECT_EQ("", s.daten.getFormat(&hilfsfeld));
    EXPECT_TRUE(s.logger.lines().empty());
    const OXAIdentifier name(kName, true);
    const OXAIdentifier umsatz(kUmsatz, true);
    EXPECT_EQ(-1, s.daten.getNachkommastellen(&name)) << "a known field without decimals";
    EXPECT_EQ(0, s.daten.getNachkommastellen(&umsatz));
    EXPECT_TRUE(s.logger.lines().empty());
}

TEST(PrintDaten, IteratesInDataOrderAndFindsFieldsByPathAndName)
{
    Sicht s;
    // Values are set in a different order from the one expected: iteration follows the
    // identifiers, so both names come before the turnover, the first occurrence ahead of the
    // second.
    s.setze(kUmsatz, "1000");
    s.setze(kName, "zweite", {1, 1, 1, 2});
    s.setze(kName, "Muster");
    // createIterator() returns an owning raw pointer, and the unique_ptr deletes it.
    std::unique_ptr<tavo::plugin2::iface::IPrintDatenIterator> it(s.daten.createIterator());
    std::vector<std::string> werte;
    for (; it->isValid(); it->next()) {
        werte.push_back(it->getIdentifier()->getName() + "=" + it->getWert());
    }
    EXPECT_THAT(werte, ::testing::ElementsAre(kName + "=Muster", kName + "=zweite", kUmsatz + "=1000"));

    std::shared_ptr<tavo::plugin2::iface::IPrintDatenIterator> gefunden;
    ASSERT_TRUE(s.daten.findFeld(kName, gefunden));
    EXPECT_EQ("Muster", gefunden->getWert());
    EXPECT_EQ((std::vector<long>{1, 1, 1, 1}), gefunden->getIdentifier()->getIndices());
    // The iterator found isn't limited to its field. A caller that wants one field only has to
    // check the identifier after next().
    gefunden->next();
    EXPECT_EQ("zweite", gefunden->getWert()) << "runs on in identifier order";

    std::string pfad;
    ASSERT_TRUE(s.daten.resolveFeldpfad("E3003303", pfad));
    EXPECT_EQ(kUmsatz, pfad);
    EXPECT_EQ("1000", s.daten.getWertByName("E3003303"));
    // A field that is known but empty gives "", whereas a name that can't be resolved aborts the
    // print with an exception. resolveFeldpfad() reports the same case with false.
    EXPECT_EQ("", s.daten.getWertByName("E3003304")) << "a known field without a value";
    EXPECT_THROW(s.daten.getWertByName("GibtEsNicht"), tavo::print2::AbortPrintException);
    EXPECT_FALSE(s.daten.resolveFeldpfad("GibtEsNicht", pfad));
}

TEST(PrintDaten, OnlyTheFirstOccurrenceCountsForHatFeld)
{
    Sicht s;
    // Only occurrence 2 exists at first. It doesn't count, and the failed search leaves the
    // pointer empty.
    s.setze(kName, "zweite", {1, 1, 1, 2});
    EXPECT_FALSE(s.daten.hatFeld(kName));
    std::shared_ptr<tavo::plugin2::iface::IPrintDatenIterator> gefunden;
    EXPECT_FALSE(s.daten.findFeld(kName, gefunden));
    EXPECT_FALSE(gefunden);
    s.setze(kName, "erste");
    EXPECT_TRUE(s.daten.hatFeld(kName));
}

TEST(PrintDaten, GivesEnumerationDisplayTextsAndTheKeyForUndefinedKeys)
{
    Sicht s;
    EXPECT_EQ("vereinnahmten Entgelten (§ 20 UStG)", s.daten.getEnumerationText(kBesteuerung, "2"));
    // An undefined key is printed as itself with a message. The same fallback applies to a field
    // that has no enumeration, with a different message.
    EXPECT_EQ("9", s.daten.getEnumerationText(kBesteuerung, "9"));
    EXPECT_TRUE(hatZeile(s.logger, "3 Schluesselwert '9' ist fuer " + kBesteuerung + " nicht definiert"));
    EXPECT_EQ("abc", s.daten.getEnumerationText(kUmsatz, "abc"));
    EXPECT_TRUE(hatZeile(s.logger, "2 Oberflaechenwert konnte nicht bestimmt werden, Feldname: " + kUmsatz));
}

TEST(PrintDaten, AForeignIdentifierReadsAsAbsent)
{
    Sicht s;
    s.setze(kName, "Muster");
    // Same path and indices as the stored value, but not an OXAIdentifier. It must read as absent
    // instead of being cast to the wrong type; the plug-in's own identifier then finds "Muster".
    const testprint::FakeIdentifier fremd(kName, {1, 1, 1, 1}, -2);
    EXPECT_EQ("", s.daten.getWert(&fremd));
    EXPECT_EQ("", s.daten.getMurnWert(&fremd));
    const OXAIdentifier eigen(kName, true);
    EXPECT_EQ("Muster", s.daten.getWert(&eigen));
    EXPECT_FALSE(s.daten.queryFlagA(&eigen));
    EXPECT_FALSE(s.daten.queryFlagB(&eigen));
}
