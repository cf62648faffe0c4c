// A block printed through the embedded template with the plug-in's print classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/PrintUtils.h"
#include "comp/tavooxa2/print/EingebetteteDruckvorlage.h"
#include "comp/tavooxa2/print/PrintDaten.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/HostLogger.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintService.h"
#include "print2/EngineTestSupport.h"
#include "ustq71/UStQ71PrintKlassen.h"

using tavo::oxa2::OXAIdentifier;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Path of the repeated group of one represented entrepreneur. It has three parts, so a field below
// it takes four indices, and the third one counts the entrepreneurs.
const std::string kEinz = "/FV/Aufst_aller_vertr_Unt/Einz";

// One declaration block and its print. A test fills the block with setze() and then calls
// drucke(), which builds the print objects afresh and reads the block through a pointer.
struct Formulardruck {
    tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    tavo::oxa2::OXAErklDaten block;
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging{&logger, nullptr};

    void setze(const std::string& pfad, const std::string& wert, OXAIdentifier::Indices indices = {})
    {
        // Given indices place the value in a particular occurrence: {1, 1, 2, 1} is the second
        // entrepreneur. Without them the identifier is built from the path alone.
        const OXAIdentifier id = indices.empty() ? OXAIdentifier(pfad, true) : OXAIdentifier(pfad, indices);
        block.addWert(&id, wert);
    }

    // All printed texts, joined with '|'.
    std::string drucke()
    {
        // Block 0 of 1, with an empty PDF name. The order holds only pointers to daten, factory
        // and protokoll, so all three must live until druckeNutzdatenblock() returns.
        tavo::oxa2::PrintDaten daten(&block, 0, 1, &validator, nullptr, "", nullptr);
        tavo::print2::ObjectFactory factory;
        // The template's classes are created through the factory, so they are registered before
        // the print starts.
        tavo::oxa2::PrintUtils::registerPrintClasses(factory, tavo::ustq71::getPrintKlassen());
        tavo::print2::DruckProtokoll protokoll;
        tavo::print2::DruckAuftrag a;
        a.daten = &daten;
        a.factory = &factory;
        // Unpacks the embedded template into the order; both the packed and the full size are
        // passed. EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(tavo::oxa2::PrintUtils::getPageDescription(nullptr, tavo::oxa2::kDruckvorlageDaten[0],
                                                               tavo::oxa2::kDruckvorlageGroessenGepackt[0],
                                                               tavo::oxa2::kDruckvorlageGroessen[0], a.druckvorlage));
        a.protokoll = &protokoll;
        // No file is written. The result is read from the protocol instead.
        a.ohnePdfDatei = true;
        EXPECT_EQ(0, tavo::print2::druckeNutzdatenblock(a));
        return testprint::alleTexte(protokoll);
    }
};

}  // namespace

TEST(Formulardruck, PrintsAmountsInDisplayFormAndNumbersTheRepresentedEntrepreneurs)
{
    Formulardruck d;
    d.setze("/USt2A/Allg/Best_Art/E3002203", "1");
    d.setze("/USt2A/Umsaetze/Tabelle/Ums_allg/E3003303", "100000");
    d.setze("/USt2A/Umsaetze/Tabelle/Ums_allg/E3003304", "19000,00");
    d.setze(kEinz + "/E3300201", "Erste GmbH", {1, 1, 1, 1});
    d.setze(kEinz + "/E3300204", "1900", {1, 1, 1, 1});
    // This name looks like a template expression on purpose: it must be printed and not evaluated.
    d.setze(kEinz + "/E3300201", "$E3300201.Wert$ KG", {1, 1, 2, 1});
    d.setze(kEinz + "/E3300204", "-25000", {1, 1, 2, 1});
    const std::string alle = d.drucke();
    // A declaration print shows the Kennzahlen: with Sachbereich at the first one, above the value in tables.
    EXPECT_THAT(alle, HasSubstr("|Die Steuer wurde berechnet nach|11|133|1|"));
    // The bars on both sides demand a complete text, so "|1.900|" below can't be satisfied by a
    // part of "11.900".
    EXPECT_THAT(alle, HasSubstr("|11.177|100.000|19.000,00|"));
    EXPECT_THAT(alle, HasSubstr("|1. Unternehmer|"));
    EXPECT_THAT(alle, HasSubstr("|Erste GmbH|"));
    EXPECT_THAT(alle, HasSubstr("|1.900|"));
    EXPECT_THAT(alle, HasSubstr("|2. Unternehmer|"));
    EXPECT_THAT(alle, HasSubstr("|$E3300201.Wert$ KG|")) << "a value prints as it stands";
    EXPECT_THAT(alle, HasSubstr("|-25.000|"));
    // No unresolved template marker may remain anywhere in the print.
    EXPECT_THAT(alle, Not(HasSubstr("$#"))) << alle;
}
