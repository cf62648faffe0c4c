// The property publisher: a field's data item as local variables, passed through or mapped.

#include "comp/tavooxa2/print/PropertyPublisherAttendant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/print2/PrintKeys.h"
#include "print2/AttendantTestSupport.h"
#include "print2/EngineTestSupport.h"

using tavo::print2::BaseIntrusivePtr;
using tavo::print2::DataItemSetTAVOData2;
using tavo::print2::PropertyPublisherAttendant;
using tavo::print2::SimplyTypedMap;
using testprint::Ebene;
using testprint::hatZeile;
using testprint::Lauf;

namespace {

const std::string kPfad = "/FV/Aufst_aller_vertr_Unt/Einz/E3300201";

// Sets exportModus only when one is given, so nullptr stands for an attendant without any
// variables. They are set before beginLauf, and the Feld level is pushed last, so that beginFeld
// finds a level of its own for the local variables that lokal() shows.
BaseIntrusivePtr<PropertyPublisherAttendant> publisher(Lauf& lauf, const char* exportModus)
{
    BaseIntrusivePtr<PropertyPublisherAttendant> a(new PropertyPublisherAttendant());
    if (exportModus != nullptr) {
        BaseIntrusivePtr<SimplyTypedMap> variablen(new SimplyTypedMap());
        variablen->setStringVariable("exportModus", exportModus);
        a->setVariables(variablen);
    }
    a->beginLauf(&lauf.state, nullptr);
    lauf.state.pushLevel(Ebene::Feld);
    return a;
}

}  // namespace

TEST(PropertyPublisher, InMappingModePublishesTheFeldNamesWithTheirKinds)
{
    Lauf lauf;
    auto a = publisher(lauf, "mapping");
    auto f = testprint::datenfeld(lauf.daten, kPfad, "Müller", {1, 1, 3, 1});
    a->beginFeld(&lauf.state, nullptr, f.get());
    const auto& v = lauf.lokal();
    EXPECT_EQ(kPfad, lauf.text("feld.kennung"));
    EXPECT_EQ("Müller", lauf.text("feld.wert"));
    // The index parts are numbered from 0: of {1, 1, 3, 1}, part 2 is the 3 and part 3 the last 1.
    EXPECT_EQ(3, lauf.zahl("feld.index.2"));
    EXPECT_EQ(1, lauf.zahl("feld.index.3"));
    unsigned laenge = 0;
    EXPECT_TRUE(v.getUnsignedVariable("feld.wert.laenge", laenge)) << "an unsigned property stays unsigned";
    // In UTF-8 "Müller" takes 7 bytes, because the umlaut needs two, so 6 can only be a count of
    // characters.
    EXPECT_EQ(6u, laenge) << "characters, as the template's length condition counts them";
    // rfind with start position 0 answers 0 only for a prefix. "wird.nicht.exportiert" is a marker
    // in the property map and must not turn up as the name of a variable.
    for (const auto& [name, wert] : v.entries()) {
        EXPECT_EQ(0u, name.rfind("feld.", 0)) << name;
        EXPECT_NE("wird.nicht.exportiert", name);
    }
    EXPECT_FALSE(v.hasVariable(DataItemSetTAVOData2::getPropertyFeldformat()));
    // The message is evaluated only when the check fails, and then there is a first line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(lauf.logger.lines().empty()) << lauf.logger.lines().front();
}

TEST(PropertyPublisher, PassesTheHostNamesThroughUnlessMappingIsAsked)
{
    // The cast gives all three entries the type const char*; with a bare nullptr the element type
    // of the list could not be deduced. A mode that is absent or unknown behaves like
    // "DURCHREICHEN".
    for (const char* modus : {static_cast<const char*>(nullptr), "DURCHREICHEN", "irgendwas"}) {
        Lauf lauf;
        auto a = publisher(lauf, modus);
        auto f = testprint::datenfeld(lauf.daten, kPfad, "1", {1, 1, 2, 1});
        a->beginFeld(&lauf.state, nullptr, f.get());
        EXPECT_EQ(kPfad, lauf.text(DataItemSetTAVOData2::getPropertyFeldkennung())) << (modus ? modus : "absent");
        EXPECT_EQ(2, lauf.zahl(DataItemSetTAVOData2::getPropertyIndex() + "2"));
        EXPECT_EQ("<fehlt>", lauf.text("feld.kennung"));
    }
}

TEST(PropertyPublisher, LogsPropertiesWithoutANameAndFieldsWithoutADataItem)
{
    Lauf lauf;
    // Written in capitals here and in small letters in the first test: both spellings switch the
    // mapping on.
    auto a = publisher(lauf, "MAPPING");
    BaseIntrusivePtr<tavo::print2::DataItem> item(new tavo::print2::DataItem());
    // Added in front of the known property, so the check on "feld.wert" proves that the loop goes
    // on after the one it cannot name.
    item->add("Unbekannt", std::string("x"));
    item->add(DataItemSetTAVOData2::getPropertyWert(), std::string("7"));
    BaseIntrusivePtr<tavo::print2::DataItemDataField> f(new tavo::print2::DataItemDataField({}, item));
    a->beginFeld(&lauf.state, nullptr, f.get());
    EXPECT_TRUE(hatZeile(lauf.logger, "4 Fehlende Information, worunter die Property [Unbekannt] veroeffentlicht "
                                      "werden soll - wird ignoriert"));
    EXPECT_EQ("7", lauf.text("feld.wert")) << "the properties after it are published";

    Lauf ohneItem;
    auto b = publisher(ohneItem, "MAPPING");
    // Two fields without a data item: one of a class that has none, and one of the right class
    // whose item is null. Neither publishes anything, and the two calls leave two log lines.
    BaseIntrusivePtr<tavo::print2::DataField> einfach(new tavo::print2::DataField({}));
    b->beginFeld(&ohneItem.state, nullptr, einfach.get());
    BaseIntrusivePtr<tavo::print2::DataItemDataField> leer(new tavo::print2::DataItemDataField({}, nullptr));
    b->beginFeld(&ohneItem.state, nullptr, leer.get());
    EXPECT_TRUE(ohneItem.lokal().entries().empty());
    EXPECT_EQ(2u, ohneItem.logger.lines().size());
    EXPECT_TRUE(hatZeile(ohneItem.logger, "4 Fehler: aufruf mit DataField, das keine DataItem ist!"));
}

TEST(PropertyPublisher, MapsEveryKnownPropertyIntoTheFeldFamily)
{
    const auto& map = PropertyPublisherAttendant::getPropertyMap();
    EXPECT_EQ(15u, map.size());
    // Ends with a dot because the number of the index part is appended, as in "feld.index.2".
    EXPECT_EQ("feld.index.", map.at(DataItemSetTAVOData2::getPropertyIndex()));
    EXPECT_EQ("feld.wert.laenge", map.at(DataItemSetTAVOData2::getPropertyWertlaenge()));
    EXPECT_EQ("wird.nicht.exportiert", map.at(DataItemSetTAVOData2::getPropertyReferenzId()));
}
