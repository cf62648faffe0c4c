// The validation step: run options, empty contexts, the validator call and
// the result code.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OxaValidator.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/HostSettings.h"
#include "host/LandesDaten.h"
#include "host/ResultCollector.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/ValidierungsModus.h"

namespace tavo::oxa2 {
namespace {

namespace mr = korvelrules_51_0;
using Indices = OXAIdentifier::Indices;
using testing::FakeContainer;
using testing::FakeMeta;
using testing::FakeValidator;

// Allows a temporary identifier to be passed where a pointer is expected. The temporary lives
// until the end of the full expression, so the result may be used within that one call but not
// stored.
const OXAIdentifier* ptr(const OXAIdentifier& id)
{
    return &id;
}

// Wires one block, one collector and the fakes together for a run of the step. Tests change
// settings, metadata or the validator script, call run, and then read the code, the log and the
// findings.
class OxaValidatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Version "2.0" switches the empty context check on, so it is active wherever a test does
        // not say otherwise.
        meta_.entity.werte["kXMLSchemaSpecificationVersion"] = std::string("2.0");
        // Only /UN and /FV are known as containers; for other paths the metadata answers a null
        // pointer.
        meta_.container["/UN"] = std::make_shared<FakeContainer>("UN");
        meta_.container["/FV"] = std::make_shared<FakeContainer>("FV");
        host::installSettings(&settings_);
    }
    // The installed settings are a pointer to a member of this fixture, so they have to be
    // withdrawn before the fixture is destroyed.
    void TearDown() override { host::withdrawSettings(); }

    int run(OxaValidator& step) { return step.process(&control_, &block_, &context_, &collector_); }

    void meldet(int fehler, int hinweise)
    {
        // Captures by value because the lambda runs later, inside the step, when the parameters of
        // meldet no longer exist.
        validator_.check = [=](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis* e,
                               const mr::ValidierungsModus*, mr::ILogger*) {
            const OXAIdentifier id("/USt2A/E3000901", Indices{1, 1});
            for (int i = 0; i < fehler; ++i) {
                e->addFehler("p", "F", &id, "Fehler");
            }
            for (int i = 0; i < hinweise; ++i) {
                e->addHinweis("p", "H", &id, "Hinweis");
            }
        };
    }

    std::vector<std::string> lines(int level) const
    {
        std::vector<std::string> selected;
        // Log lines start with their level and a blank, as in "2 Es wurden ...". The blank is part
        // of the prefix so that level 1 does not also select a line starting with "10". Matching
        // lines are returned without the prefix.
        const std::string prefix = std::to_string(level) + " ";
        for (const std::string& line : logger_.lines()) {
            if (line.rfind(prefix, 0) == 0) {
                selected.push_back(line.substr(prefix.size()));
            }
        }
        return selected;
    }

    // The order of these members matters: logging_ points to logger_, validator_ to meta_ and
    // context_ to landesDaten_. Members are destroyed in reverse order, so none of these users
    // outlives what it points to.
    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    host::HostSettings settings_;
    FakeMeta meta_;
    FakeValidator validator_{&meta_};
    host::ControlData control_;
    OXAEErklDaten block_;
    host::LandesDaten landesDaten_;
    ProcessingContext context_{nullptr, &landesDaten_};
    host::ResultCollector collector_;
};

TEST_F(OxaValidatorTest, SchemaVersionDecidesTheEmptyContextCheck)
{
    // The value has to be a string to switch the check on: the number 42 and a missing value leave
    // it off. Among the strings "1.3" is off, yet "1" and "10.0" are on, so a leading 1 alone does
    // not decide.
    const struct {
        boost::any wert;
        bool aktiv;
    } table[] = {{std::string("1.3"), false}, {std::string("1"), true}, {std::string("10.0"), true},
                 {std::string("2.0"), true},  {42, false},              {boost::any(), false}};
    for (const auto& row : table) {
        meta_.entity.werte["kXMLSchemaSpecificationVersion"] = row.wert;
        EXPECT_EQ(isLeereKontextePruefungAktiv(&meta_), row.aktiv);
    }
    // The last row has no value at all, and that is the case this message belongs to.
    EXPECT_EQ(lines(1).back(), "Keine K-XML Schemaversion angegeben, Pruefung auf leere Kontexte inaktiv");
    EXPECT_FALSE(isLeereKontextePruefungAktiv(nullptr));
}

TEST_F(OxaValidatorTest, ResultCodeFollowsErrorsAndHints)
{
    // Errors outrank hints: with 3 errors and 1 hint the code is the one for errors, and the
    // message counts only the 3. Hints alone still give a code other than 0.
    const struct {
        int fehler;
        int hinweise;
        int code;
        int level;
        const char* zeile;
    } table[] = {{0, 0, 0, 1, "Beende Validierung: Keine Fehler gefunden"},
                 {0, 2, 610001003, 2, "Es wurden 2 Hinweise gefunden"},
                 {3, 1, 610001002, 2, "Es wurden 3 Plausibilisierungsfehler gefunden"}};
    for (const auto& row : table) {
        // Cleared per row so that the last line of a level is certain to come from this run.
        logger_.clear();
        meldet(row.fehler, row.hinweise);
        OxaValidator step(&validator_);
        EXPECT_EQ(run(step), row.code);
        EXPECT_EQ(lines(row.level).back(), row.zeile);
    }
}

TEST_F(OxaValidatorTest, EmptyContextsCountAsErrors)
{
    block_.setNutzdatenTicket("T7");
    // /UN is added before /FV, but the first finding below is the one for /FV[1], so findings do
    // not follow the order of insertion. The third value lies under a path that is no container
    // and has text, so it adds no finding.
    block_.addWert(ptr(OXAIdentifier("/UN", Indices{2})), "");
    block_.addWert(ptr(OXAIdentifier("/FV", Indices{1})), "");
    block_.addWert(ptr(OXAIdentifier("/USt2A/E3000901", Indices{1, 1})), "Name");
    std::string gesehen;
    validator_.check = [&](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis* e,
                           const mr::ValidierungsModus*, mr::ILogger*) {
        // The result adapter reads the ticket from the block itself.
        e->addHinweis("p", "H", ptr(OXAIdentifier("/UN", Indices{2})), "Hinweis");
        // The hint is already in the collector when addHinweis returns, so the last finding is
        // this one, even though the step is still running.
        gesehen = collector_.findings().back().record.nutzdatenTicket;
    };
    OxaValidator step(&validator_);
    EXPECT_EQ(run(step), 610001002);
    EXPECT_EQ(gesehen, "T7");
    // Two formal errors from the empty contexts and one hint from the script. The errors come
    // first because the check runs before the validator.
    ASSERT_EQ(collector_.findings().size(), 3u);
    const host::Finding& erste = collector_.findings()[0];
    EXPECT_TRUE(erste.formal);
    EXPECT_EQ(erste.record.text, "Der Kontext '/FV[1]' ist leer.");
    EXPECT_EQ(erste.record.feld, "/FV[1]");
    EXPECT_EQ(erste.record.ersterIndex, "1");
    EXPECT_EQ(erste.record.regelPfad, "formalePruefung");
    EXPECT_EQ(erste.record.regelId, "kontextLeer");
    EXPECT_EQ(erste.record.nutzdatenTicket, "T7");
    EXPECT_EQ(lines(2).back(), "Es wurden 2 Plausibilisierungsfehler gefunden");

    logger_.clear();
    // The second argument switches the check off although the schema version asks for it. The
    // block still has both empty contexts, but only the hint is left, so the code drops from
    // errors to hints. The collector was not emptied, which shows that the code rests on the
    // findings of the current run alone.
    OxaValidator ohne(&validator_, false);
    EXPECT_EQ(run(ohne), 610001003);
    EXPECT_EQ(lines(1).front(), "Pruefung auf leere Kontexte explizit deaktiviert");
}

TEST_F(OxaValidatorTest, MetadataFailureDuringTheEmptyContextCheck)
{
    block_.addWert(ptr(OXAIdentifier("/UN", Indices{1})), "");
    // Makes the container lookup throw in the middle of the check. The step has to turn that into
    // a code and a log line naming the path, and must not go on to the validator.
    meta_.containerFehler = true;
    OxaValidator step(&validator_, true);
    EXPECT_EQ(run(step), 610001032);
    EXPECT_EQ(lines(4).back(), "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"/UN\" : kaputt");
    EXPECT_EQ(validator_.aufrufe, 0);
}

TEST_F(OxaValidatorTest, TestDateSettingCodes)
{
    mr::ValidierungsModus gesehen;
    validator_.check = [&](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis*,
                           const mr::ValidierungsModus* modus, mr::ILogger*) { gesehen = *modus; };
    // One step object serves the whole test: the date setting is read on each run, so changes made
    // after construction take effect.
    OxaValidator step(&validator_);

    // The control data still has its default here, which is not a test case, so even a well-formed
    // date is refused before the validator is called.
    settings_.set(kEinstellungTestDatum, "20230630120000");
    EXPECT_EQ(run(step), 610001019);
    EXPECT_EQ(lines(4).back(),
              "Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben werden.");
    EXPECT_EQ(validator_.aufrufe, 0);

    // Stays set for the rest of the test; otherwise the runs below would stop at the refusal above
    // and never parse the date.
    control_.settings().testfall = true;
    EXPECT_EQ(run(step), 0);
    // The 14 digits are read as year, month, day, hour, minute and second: 2023 06 30 12 00 00
    // becomes 30 June 2023, 12:00.
    EXPECT_EQ(gesehen.bezugszeitpunkt, boost::posix_time::ptime(boost::gregorian::date(2023, 6, 30),
                                                                 boost::posix_time::hours(12)));

    // Three ways to be malformed: seven digits are too few for a date, month 13 with day 40 does
    // not exist, and "xx" stands where the time would begin.
    for (const char* falsch : {"2023063", "20231340120000", "20230630xx"}) {
        logger_.clear();
        settings_.set(kEinstellungTestDatum, falsch);
        EXPECT_EQ(run(step), 610001861) << falsch;
        // Compares only the beginning, because the rest of the line is the reason reported by the
        // parser.
        EXPECT_EQ(lines(4).back().rfind(std::string("Fehler beim Auswerten des Test-Datums '") + falsch + "': ", 0),
                  0u)
            << lines(4).back();
    }

    settings_.set(kEinstellungTestDatum, "");
    EXPECT_EQ(run(step), 0);
    host::HostSettings leer;
    // These settings do not contain the test date at all. That is logged at level 2 but does not
    // stop the run.
    host::installSettings(&leer);
    logger_.clear();
    EXPECT_EQ(run(step), 0);
    EXPECT_EQ(lines(2).front(), "Die Einstellung 'test.datum' ist unbekannt.");
}

TEST_F(OxaValidatorTest, RuleKindAndStateDataOfTheRunOptions)
{
    mr::ValidierungsModus gesehen;
    validator_.check = [&](mr::IDaten*, const mr::ApplikationsBedingungen& b, mr::IErgebnis*,
                           const mr::ValidierungsModus* modus, mr::ILogger*) {
        // Copies the options so that they can be compared after the run. The script also expects
        // the release date condition, which this test never adds, so the step supplies it itself.
        gesehen = *modus;
        EXPECT_EQ(b.count("TAVO_DV_Freigabedatum_pruefen"), 1u);
    };
    OxaValidator step(&validator_);
    // The kind is 3 when hints and plausibilisierung are both chosen and 1 for hints alone.
    // Without hints it is 0, whatever the second setting says.
    const struct {
        bool hinweise;
        bool plausi;
        int regelart;
    } table[] = {{true, true, 3}, {true, false, 1}, {false, true, 0}, {false, false, 0}};
    for (const auto& row : table) {
        control_.settings().hinweisregelnGewaehlt = row.hinweise;
        control_.settings().plausibilisierung = row.plausi;
        run(step);
        EXPECT_EQ(gesehen.regelart, row.regelart);
        EXPECT_NE(gesehen.defdatenSteuernummer, nullptr);
    }
    ProcessingContext ohneLandesDaten(nullptr, nullptr);
    // Calls process directly, since run always passes the fixture's own context. Missing state
    // data is no error: the option is then null and the validator still runs.
    EXPECT_EQ(step.process(&control_, &block_, &ohneLandesDaten, &collector_), 0);
    EXPECT_EQ(gesehen.defdatenSteuernummer, nullptr);
}

TEST_F(OxaValidatorTest, ValidatorFailuresAnswer610001032)
{
    OxaValidator step(&validator_);
    validator_.check = [](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis*,
                          const mr::ValidierungsModus*, mr::ILogger*) {
        // Only the last argument, the message, appears in the log line.
        throw mr::ValidatorException("", "", "", "Regel kaputt");
    };
    EXPECT_EQ(run(step), 610001032);
    EXPECT_EQ(lines(4).back(), "Aufruf des Validators scheiterte: Regel kaputt");
    // An exception from outside the rule library has to be caught as well, and its text is logged
    // in the same form.
    validator_.check = [](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis*,
                          const mr::ValidierungsModus*, mr::ILogger*) { throw std::logic_error("anders"); };
    EXPECT_EQ(run(step), 610001032);
    EXPECT_EQ(lines(4).back(), "Aufruf des Validators scheiterte: anders");
    // A thrown int carries no message, so only the code is checked. It shows that the step lets
    // nothing escape, whatever its type.
    validator_.check = [](mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis*,
                          const mr::ValidierungsModus*, mr::ILogger*) { throw 42; };
    EXPECT_EQ(run(step), 610001032);
}

// Records the context it was given.
class RecordingCondition : public OxaApplikationsbedingung {
public:
    // The answer is fixed because the script never evaluates the condition; the test reads
    // getBlock, which comes from the base class.
    bool isErfuellt(mr::IDaten*, const mr::IIdentifier*, std::set<const mr::IIdentifier*>&,
                    const std::set<const mr::IIdentifier*>&, mr::ILogger*) override
    {
        return true;
    }
};

TEST_F(OxaValidatorTest, ReplacedConditionStaysOwnedAndGetsTheContext)
{
    OxaValidator step(&validator_);
    auto erste = std::make_unique<RecordingCondition>();
    auto zweite = std::make_unique<RecordingCondition>();
    // Plain pointers are taken before the moves, because the unique_ptrs are empty afterwards.
    RecordingCondition* a = erste.get();
    RecordingCondition* b = zweite.get();
    step.addApplikationsbedingung("X", std::move(erste));
    // The second condition takes the place of the first under "X", but the step has to keep the
    // first alive: the script below still reads it through a, which would otherwise point to freed
    // memory.
    step.addApplikationsbedingung("X", std::move(zweite));
    const OXADaten* imLauf = nullptr;
    validator_.check = [&](mr::IDaten*, const mr::ApplikationsBedingungen& bed, mr::IErgebnis*,
                           const mr::ValidierungsModus*, mr::ILogger*) {
        EXPECT_EQ(bed.at("X"), b);
        EXPECT_EQ(a->getBlock(), &block_);
        // Read during the run, since the block has to be in place while the validator evaluates
        // conditions, not only afterwards.
        imLauf = b->getBlock();
    };
    run(step);
    EXPECT_EQ(imLauf, &block_);
}

}  // namespace
}  // namespace tavo::oxa2
