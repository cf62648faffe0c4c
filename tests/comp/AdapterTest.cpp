// The plug-in's implementations of the rule engine's logger, findings sink,
// application condition and tax-number definition data.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/DefdatenSteuernummerImpl.h"
#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OxaApplikationsbedingung.h"
#include "comp/tavooxa2/OxaErgebnisAdapter.h"
#include "comp/tavooxa2/OxaLoggerAdapter.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/HostSettings.h"
#include "host/LandesDaten.h"
#include "host/ResultCollector.h"

namespace tavo::oxa2 {
namespace {

using Indices = OXAIdentifier::Indices;
using testing::FakeContainer;
using testing::FakeMeta;

// The number that opens an expected line is the host's level: trace gives 0, debug and info both
// 1, warn 3, error and fatal both 4. The line break in the info text comes out as a backslash and
// an n, so one message stays one line.
TEST(OxaLoggerAdapterTest, PrefixesAndMapsLevelsAndFollowsTheTraceSwitch)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    host::HostSettings settings;
    host::installSettings(&settings);
    {
        OxaLoggerAdapter adapter(nullptr);
        adapter.trace("t");
        adapter.debug("d");
        adapter.info("i\nzwei");
        adapter.warn("w");
        adapter.error("e");
        adapter.fatal("f");
        EXPECT_EQ(logger.lines(), (std::vector<std::string>{"0 OXA  t", "1 OXA  d", "1 OXA  i\\nzwei", "3 OXA  w",
                                                            "4 OXA  e", "4 OXA  f"}));
        // The trace switch is still unset, yet the trace and debug calls above were written. The
        // queries tell the caller whether to bother; they do not filter.
        EXPECT_FALSE(adapter.isDebugEnabled());
        EXPECT_FALSE(adapter.isTraceEnabled());
        EXPECT_TRUE(adapter.isInfoEnabled() && adapter.isWarnEnabled() && adapter.isErrorEnabled() &&
                    adapter.isFatalEnabled());
        // The adapter already exists and still sees the change, so the setting is looked up at the
        // query and not fixed at construction.
        settings.set(kEinstellungRegelTrace, "true");
        EXPECT_TRUE(adapter.isDebugEnabled());
        EXPECT_TRUE(adapter.isTraceEnabled());
        // A value that is not a recognised yes counts as off, even after the switch was on.
        settings.set(kEinstellungRegelTrace, "vielleicht");
        EXPECT_FALSE(adapter.isDebugEnabled());
    }
    // The host was given the address of the local settings object, so it is withdrawn before that
    // object goes out of scope.
    host::withdrawSettings();
}

// Sets up metadata and a block in which each part of an expected record has one known source: line
// numbers and the default come from meta_, the index value and the private number from block_. The
// adapters get both by address.
class ErgebnisAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this flag true, a record names the field by its full path with indices.
        // ShortFieldNameWithoutA12DV overwrites the entry to get the bare name.
        meta_.entity.werte["A12DV"] = true;
        auto& zeile = meta_.addFeld("E3006001", "/UN/Zeile/E3006001");
        zeile.entity.werte["VordruckZeilennummer"] = std::string("12");
        auto& nullZeile = meta_.addFeld("E3000901", "/USt2A/E3000901");
        // A form line number of "0" stands for none: the hint in the first test has an empty
        // vordruckZeilennummer.
        nullZeile.entity.werte["VordruckZeilennummer"] = std::string("0");
        auto& land = meta_.addFeld("Land", "/UN/Zeile/Land");
        land.entity.werte["SValue"] = std::string("DE");
        auto& art = meta_.addFeld("Art", "/UN/Art");
        (void)art;
        // Container UN with index fields Art (a value in the block) and Land (only a default).
        un_ = std::make_shared<FakeContainer>("UN");
        // The index fields are raw pointers to objects that meta_ keeps in its own smart pointers.
        // Their order here is the order of the index values in a record.
        un_->indexFelder = {meta_.felder["Art"].get(), meta_.felder["Land"].get()};
        // The entry holds the address of the vector inside un_, not a copy. The cast fixes the
        // stored type as a pointer to a const vector.
        un_->entity.werte["IndexFields"] = static_cast<const std::vector<const korvelrules_51_0::IMetaFeld*>*>(&un_->indexFelder);
        meta_.entity.werte["ContainerListe"] =
            std::vector<const korvelrules_51_0::IMetaContainer*>{un_.get()};
        block_.setNutzdatenTicket("T1");
        // Stored under first index 2. The finding on E3006001 with indices 2 and 3 shares that
        // first index, which is how its Art index value becomes A7.
        block_.addWert(ptr(OXAIdentifier("/UN/Art", Indices{2, 1})), "A7");
        // Path, indices and the trailing 4 are the same as in the first finding of the next test,
        // so that record gets K9.
        block_.setPrivateKennnummer(OXAIdentifier("/UN/Zeile/E3006001", Indices{2, 3}, 4), "K9");
    }

    // Allows a temporary identifier to be passed where a pointer is wanted. The temporary dies at
    // the end of the full expression, so the pointer is good for that one call and must not be
    // kept in a variable.
    static const OXAIdentifier* ptr(const OXAIdentifier& id) { return &id; }

    FakeMeta meta_;
    std::shared_ptr<FakeContainer> un_;
    OXAEErklDaten block_;
    host::ResultCollector collector_;
};

// Four calls leave three findings: the info message raises neither count and does not reach the
// collector, and the extended error counts as an ordinary one. That is why R4 is found at position
// 2.
TEST_F(ErgebnisAdapterTest, FillsRecordsFromTheFieldAndTheMetadata)
{
    host::ControlData control;
    OxaErgebnisAdapter adapter(&control, &block_, &meta_, &collector_);
    adapter.addFehler("regel/pfad", "R1", ptr(OXAIdentifier("/UN/Zeile/E3006001", Indices{2, 3}, 4)), "Text 1");
    adapter.addHinweis("regel/pfad", "R2", ptr(OXAIdentifier("/USt2A/E3000901", Indices{-5, 1})), "Text 2");
    adapter.addInfo("regel/pfad", "R3", ptr(OXAIdentifier("/USt2A/E3000901", Indices{1, 1})), "Info");
    adapter.addFehlerErweitert("p", "R4", ptr(OXAIdentifier("/USt2A/E3000901", Indices{1, 1}, INT_MIN)), "z", "T4");
    EXPECT_EQ(adapter.getAnzahlFehler(), 2);
    EXPECT_EQ(adapter.getAnzahlHinweise(), 1);
    const auto& findings = collector_.findings();
    ASSERT_EQ(findings.size(), 3u);

    const host::FehlerRecord& fehler = findings[0].record;
    EXPECT_EQ(findings[0].kind, host::Finding::Kind::kError);
    EXPECT_EQ(fehler.nutzdatenTicket, "T1");
    // The indices 2 and 3 go to the first and the last path step. Zeile, between them, has no
    // index of its own and is written as [*].
    EXPECT_EQ(fehler.feld, "/UN[2]/Zeile[*]/E3006001[3]");
    EXPECT_EQ(fehler.ersterIndex, "2");
    EXPECT_EQ(fehler.letzterIndex, "3");
    EXPECT_EQ(fehler.usb, "4");
    EXPECT_EQ(fehler.kennnummer, "K9");
    EXPECT_EQ(fehler.vordruckZeilennummer, "12");
    // Art takes its value from the block; Land has none there and falls back on the SValue of the
    // metadata.
    EXPECT_EQ(fehler.indexfeldWerte, (plugin2::iface::IndexfeldWerte{{"Art", "A7"}, {"Land", "DE"}}));
    EXPECT_EQ(fehler.regelPfad, "regel/pfad");
    EXPECT_EQ(fehler.regelId, "R1");
    EXPECT_EQ(fehler.text, "Text 1");

    const host::FehlerRecord& hinweis = findings[1].record;
    EXPECT_EQ(findings[1].kind, host::Finding::Kind::kHint);
    // A negative first index is not passed on: -5 is reported as "0".
    EXPECT_EQ(hinweis.ersterIndex, "0");
    // The identifier was made without a third argument, so usb stays empty and does not show a
    // number.
    EXPECT_EQ(hinweis.usb, "");
    EXPECT_EQ(hinweis.vordruckZeilennummer, "");
    // USt2A is not in the container list of the metadata, so there are no index fields to report.
    EXPECT_TRUE(hinweis.indexfeldWerte.empty());

    // INT_MIN as the third argument is the edge case here; the record shows -2 and not the digits
    // of INT_MIN.
    EXPECT_EQ(findings[2].record.usb, "-2");
    EXPECT_EQ(findings[2].record.regelId, "R4");
}

// While the empty-context check is on, a container of the metadata reads as "x".
TEST_F(ErgebnisAdapterTest, PresentContainersReadAsXOnlyWhenAsked)
{
    // The block still holds A7 for Art, so the two adapters differ only in their last argument.
    // With it set, the container found under the field's path wins over the value; Land has no
    // such container and stays DE in both.
    meta_.container["/UN/Art"] = std::make_shared<FakeContainer>("Art");
    const OXAIdentifier feld("/UN/Zeile/E3006001", Indices{2, 3}, 4);
    OxaErgebnisAdapter mitX(nullptr, &block_, &meta_, &collector_, true);
    mitX.addFehler("p", "R", &feld, "T");
    OxaErgebnisAdapter ohneX(nullptr, &block_, &meta_, &collector_, false);
    ohneX.addFehler("p", "R", &feld, "T");
    ASSERT_EQ(collector_.findings().size(), 2u);
    EXPECT_EQ(collector_.findings()[0].record.indexfeldWerte,
              (plugin2::iface::IndexfeldWerte{{"Art", "x"}, {"Land", "DE"}}));
    EXPECT_EQ(collector_.findings()[1].record.indexfeldWerte,
              (plugin2::iface::IndexfeldWerte{{"Art", "A7"}, {"Land", "DE"}}));
}

TEST_F(ErgebnisAdapterTest, ShortFieldNameWithoutA12DV)
{
    // An entry of the wrong type is treated like a flag that is not set and does not raise an
    // error.
    meta_.entity.werte["A12DV"] = std::string("kein bool");
    OxaErgebnisAdapter adapter(nullptr, &block_, &meta_, &collector_);
    adapter.addFehler("p", "R", ptr(OXAIdentifier("/UN/Zeile/E3006001", Indices{1, 1})), "T");
    EXPECT_EQ(collector_.findings().at(0).record.feld, "E3006001");
}

// The same rule path and rule ID are reported once as an error and once as a hint. In a test case
// the error is dropped before it is counted or collected, giving 0 errors and 1 hint; otherwise
// both arrive, giving 1 and 1.
TEST_F(ErgebnisAdapterTest, DropsValidTestIdNumbersOnlyInATestCase)
{
    const OXAIdentifier id("/USt2A/E3000901", Indices{1, 1});
    for (const bool testfall : {true, false}) {
        // Each pass has its own collector and adapter, as the counts would otherwise add up over
        // the two passes.
        host::ResultCollector collector;
        host::ControlSettings settings;
        settings.testfall = testfall;
        host::ControlData control(settings);
        OxaErgebnisAdapter adapter(&control, &block_, &meta_, &collector);
        adapter.addFehler("formalePruefung", "testIDNummer", &id, "Test-IdNr");
        adapter.addHinweis("formalePruefung", "testIDNummer", &id, "Hinweis");
        EXPECT_EQ(adapter.getAnzahlFehler(), testfall ? 0 : 1) << testfall;
        EXPECT_EQ(collector.errorCount(), testfall ? 0u : 1u) << testfall;
        EXPECT_EQ(collector.hintCount(), 1u) << testfall;
    }
}

struct FreigabeFall {
    const char* name;
    // True builds a ControlData, false a PlainControlData, on which the condition reports that the
    // flag is not supported.
    bool erweitert;
    bool flag;
    const char* herstellerId;  // null: no transmission data
    // The expected answer of isErfuellt; true means that the release date rules are run.
    bool erfuellt;
    // The last log line expected; null means that nothing may be logged.
    const char* log;
};

class FreigabedatumTest : public ::testing::TestWithParam<FreigabeFall> {};

// The rules are switched off only if the flag is set, the control data supports it, and the
// transmission data is absent or names a listed manufacturer. In the other cases of the table they
// stay on, and without the flag this happens silently.
TEST_P(FreigabedatumTest, DecidesWhetherTheReleaseDateRulesApply)
{
    const FreigabeFall& fall = GetParam();
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    host::ControlSettings settings;
    settings.validiereOhneFreigabedatum = fall.flag;
    std::unique_ptr<plugin2::iface::IControlData> control;
    // A null pointer is passed on as it is, which is how the table expresses control data without
    // transmission data.
    auto daten = fall.herstellerId == nullptr ? nullptr : std::make_unique<host::Uebertragungsdaten>();
    if (daten) {
        daten->herstellerId = fall.herstellerId;
    }
    if (fall.erweitert) {
        auto c = std::make_unique<host::ControlData>(settings);
        c->setUebertragungsdaten(std::move(daten));
        control = std::move(c);
    } else {
        auto c = std::make_unique<host::PlainControlData>(settings);
        c->inner().setUebertragungsdaten(std::move(daten));
        control = std::move(c);
    }
    CheckFreigabedatumPruefen bedingung;
    // The condition gets a raw pointer while control keeps ownership; control is declared first
    // and so outlives it.
    bedingung.setKontext(control.get(), nullptr, nullptr, nullptr);
    std::set<const korvelrules_51_0::IIdentifier*> erzeugt;
    EXPECT_EQ(bedingung.isErfuellt(nullptr, nullptr, erzeugt, {}, nullptr), fall.erfuellt);
    const std::vector<std::string> lines = logger.lines();
    if (fall.log == nullptr) {
        EXPECT_TRUE(lines.empty());
    } else {
        // Must be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        // Only the last line is compared, so a case may log something else first, such as an ID
        // that is not numeric.
        EXPECT_EQ(lines.back(), fall.log);
    }
}

// The manufacturer ID is read leniently: " +10001abc" counts as 10001 despite the blank, the sign
// and the letters. A text without a leading number, or one such as 99999999999 that does not fit a
// 32-bit int, counts as not listed, and the rules stay on.
INSTANTIATE_TEST_SUITE_P(
    Table, FreigabedatumTest,
    ::testing::Values(
        FreigabeFall{"OldControlData", false, true, nullptr, true,
                     "2 Das Bearbeitungsflag \"TAVO_VALIDIERE_OHNE_FREIGABEDATUM\" wird vom TAVO-Kern nicht "
                     "unterstuetzt"},
        FreigabeFall{"FlagNotSet", true, false, "10001", true, nullptr},
        FreigabeFall{"NoTransmissionData", true, true, nullptr, false,
                     "2 Pruefungen zum Freigabedatum werden deaktiviert"},
        FreigabeFall{"ListedManufacturer", true, true, " +10001abc", false,
                     "2 Pruefungen zum Freigabedatum werden deaktiviert"},
        FreigabeFall{"OtherManufacturer", true, true, "4711", true,
                     "3 Pruefungen zum Freigabedatum werden nicht deaktiviert"},
        FreigabeFall{"NonNumericManufacturer", true, true, "abc", true,
                     "3 Pruefungen zum Freigabedatum werden nicht deaktiviert"},
        FreigabeFall{"OutOfRangeManufacturer", true, true, "99999999999", true,
                     "3 Pruefungen zum Freigabedatum werden nicht deaktiviert"}),
    [](const ::testing::TestParamInfo<FreigabeFall>& info) { return std::string(info.param.name); });

// An ID that does not begin with a number is logged and answered with false. Its line break is
// escaped, so the message remains a single log line.
TEST(HerstellerTest, NonNumericIdIsLoggedAndNotListed)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    EXPECT_FALSE(isHerstellerFreigegeben("x\n1"));
    EXPECT_EQ(logger.lines(), std::vector<std::string>{"4 Die Hersteller-ID x\\n1 ist nicht numerisch"});
    EXPECT_TRUE(isHerstellerFreigegeben("10024"));
}

// Counts the host objects it hands out and their deletions.
class CountingLandesDaten : public host::LandesDaten {
public:
    // Mutable because getFormatObjekt is const.
    mutable int formate = 0;
    // Static so that a Format can count its own deletion without knowing its creator. The value
    // outlasts a test and therefore has to be reset at the start of one.
    static int geloescht;

    class Format : public plugin2::iface::ISteuernummerFormat {
    public:
        explicit Format(int land) : land_(land) {}
        ~Format() override { ++geloescht; }
        // Returns the state number in place of a real digit count, so a test can tell which host
        // object the values came from.
        int getStellenBezirk() const override { return land_; }
        int getStellenFinanzamt() const override { return 2; }
        int getStellenGesamt() const override { return 13; }
        int getStellenUnterscheidung() const override { return 4; }
        std::string getPraefix() const override { return ""; }
        std::string getTrenner1() const override { return "/"; }
        std::string getTrenner2() const override { return ""; }
        std::string getSuffix() const override { return ""; }

    private:
        int land_;
    };

    // Each call creates a new object that the caller has to delete; the deletion count shows
    // whether it did.
    plugin2::iface::ISteuernummerFormat* getFormatObjekt(int land) const override
    {
        ++formate;
        return new Format(land);
    }
};
int CountingLandesDaten::geloescht = 0;

// getFormatierung fetches a host object, takes over its values and deletes it before returning:
// the count is 1 after state 28 and 2 after state 11. Both calls return the same object, so a
// reference kept from the first call shows the values of state 11 after the second.
TEST(DefdatenSteuernummerTest, RefillsItsObjectsAndReleasesTheHostsAtOnce)
{
    CountingLandesDaten::geloescht = 0;
    CountingLandesDaten land;
    land.setSperrliste(28, {{"28.*", "x"}});
    DefdatenSteuernummerImpl defdaten(&land);
    const korvelrules_51_0::IFormatierung& erste = defdaten.getFormatierung(28);
    EXPECT_EQ(erste.getStellenBezirk(), 28);
    EXPECT_EQ(CountingLandesDaten::geloescht, 1);
    const korvelrules_51_0::IFormatierung& zweite = defdaten.getFormatierung(11);
    EXPECT_EQ(&erste, &zweite);
    EXPECT_EQ(zweite.getStellenBezirk(), 11);
    EXPECT_EQ(zweite.getTrenner2(), "");
    EXPECT_EQ(CountingLandesDaten::geloescht, 2);

    EXPECT_EQ(defdaten.getSteuernummerSperrliste(28).size(), 1u);
    EXPECT_TRUE(defdaten.getSteuernummerSperrliste(11).empty());

    const auto& verfahren = defdaten.getPruefziffernverfahrenDefinition(51, 5133, 1);
    EXPECT_EQ(verfahren.getName(), "11er-Verfahren-NRW");
    EXPECT_EQ(verfahren.getFaktoren().size(), 12u);
    EXPECT_TRUE(defdaten.isGueltigeBufaNummer(2801));
    EXPECT_FALSE(defdaten.isGueltigeBufaNummer(2800));
    EXPECT_TRUE(defdaten.isGueltigesLandeskuerzel("BW"));
    EXPECT_EQ(defdaten.getLandeskuerzel(91), "BY");
}

// With a null pointer for the state data, the yes-or-no questions answer false. The calls that
// return a reference still have an object to return, with a length of 0 or an empty list of
// factors.
TEST(DefdatenSteuernummerTest, WithoutStateDataEveryTestFails)
{
    DefdatenSteuernummerImpl defdaten(nullptr);
    EXPECT_FALSE(defdaten.isGueltigeBufaNummer(2801));
    EXPECT_FALSE(defdaten.isGueltigesLandeskuerzel("BW"));
    EXPECT_FALSE(defdaten.isEinheitswertFinanzamt(2801));
    EXPECT_EQ(defdaten.getFormatierung(28).getStellenGesamt(), 0);
    EXPECT_TRUE(defdaten.getPruefziffernverfahrenDefinition(28, 2801, 1).getFaktoren().empty());
}

}  // namespace
}  // namespace tavo::oxa2
