/*
 * Tests the logger that writes the progress and the timing of rule checks to an ILogger. A strict
 * mock stands behind it, so a call that a test did not announce fails, which proves silence as
 * well as output. Timing runs in two steps: getStartzeit takes a reading, and logDauer or
 * logLaufzeit takes another and writes the difference. A counting clock passed to the constructor
 * makes these differences exact and shows when no reading was taken. That counter is global, so
 * the tests that use it reset it first.
 */
#include "korvelrules/engine/ValidationLogger.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/RtExternalIdentifier.h"

namespace korvelrules_51_0 {
namespace {

using ::testing::Return;
using ::testing::StrictMock;

// Each method is mocked, so a strict mock of this type reports unexpected writes and unexpected
// level queries alike.
class MockLogger : public ILogger {
public:
    MOCK_METHOD(void, debug, (const std::string&), (override));
    MOCK_METHOD(void, info, (const std::string&), (override));
    MOCK_METHOD(void, trace, (const std::string&), (override));
    MOCK_METHOD(void, warn, (const std::string&), (override));
    MOCK_METHOD(void, error, (const std::string&), (override));
    MOCK_METHOD(void, fatal, (const std::string&), (override));
    MOCK_METHOD(bool, isDebugEnabled, (), (const, override));
    MOCK_METHOD(bool, isInfoEnabled, (), (const, override));
    MOCK_METHOD(bool, isTraceEnabled, (), (const, override));
    MOCK_METHOD(bool, isWarnEnabled, (), (const, override));
    MOCK_METHOD(bool, isErrorEnabled, (), (const, override));
    MOCK_METHOD(bool, isFatalEnabled, (), (const, override));
};

// Data that answer one path and cannot store values.
class PfadDaten : public IDaten {
public:
    std::string getWert(const IIdentifier*) const override { return {}; }
    // A null identifier gives an empty path. Otherwise a fixed "[1]" is added, so "/USt2A/Feld"
    // becomes "/USt2A/Feld[1]" and can be recognised in the log line.
    std::string getPfad(const IIdentifier* id) const override { return id ? id->getName() + "[1]" : ""; }
    IDatenIterator* createIterator() const override { return nullptr; }
};

// A clock that counts its readings and moves on 2.5 microseconds with each.
int g_uhrAblesungen = 0;
ValidationLogger::Zeitpunkt zaehlendeUhr() {
    // The counter moves first, so the first reading after a reset is 1002500 nanoseconds.
    ++g_uhrAblesungen;
    return 1000000 + 2500 * static_cast<ValidationLogger::Zeitpunkt>(g_uhrAblesungen);
}

TEST(ValidationLogger, TraceOffWritesNothingAndReadsNoClock) {
    StrictMock<MockLogger> logger;
    // Only the trace query is expected here. With the strict mock, a line written at info or trace
    // level would fail the test.
    EXPECT_CALL(logger, isTraceEnabled()).WillRepeatedly(Return(false));
    g_uhrAblesungen = 0;
    ValidationLogger vl(&logger, &zaehlendeUhr);
    PfadDaten daten;
    const RtExternalIdentifier id("/USt2A/Feld", {1}, -2);

    // With trace off the start time is a plain 0. The calls below pass 0 as their start too and
    // must not turn it into a duration.
    EXPECT_EQ(vl.getStartzeit(), 0);
    vl.regelNichtAusgewertet("R1", "Grund");
    vl.regelFeuert("Pfad/R1", &id, &daten);
    vl.regelWirdGeprueft("R1");
    vl.logDauer("Liste", 0);
    vl.logLaufzeit("mvk_R1", 3, 0);
    EXPECT_EQ(g_uhrAblesungen, 0);
}

TEST(ValidationLogger, TraceOnWritesRuleLinesAtTheirLevels) {
    StrictMock<MockLogger> logger;
    EXPECT_CALL(logger, isTraceEnabled()).WillRepeatedly(Return(true));
    ValidationLogger vl(&logger);
    PfadDaten daten;
    const RtExternalIdentifier id("/USt2A/Feld", {1}, -2);

    // These two lines go out at info level, yet the trace level decides whether they are written:
    // a query for the info level is not expected and would fail.
    EXPECT_CALL(logger, info("Regel <R1> wird nicht ausgewertet. Grund"));
    EXPECT_CALL(logger, info("Regel 'Pfad/R1' feuert fuer '/USt2A/Feld[1]'"));
    EXPECT_CALL(logger, trace("Regel 'R1' wird geprueft."));
    vl.regelNichtAusgewertet("R1", "Grund");
    vl.regelFeuert("Pfad/R1", &id, &daten);
    vl.regelWirdGeprueft("R1");
}

TEST(ValidationLogger, TimingLinesNameTheIndexUnlessItIsOne) {
    StrictMock<MockLogger> logger;
    EXPECT_CALL(logger, isTraceEnabled()).WillRepeatedly(Return(true));
    g_uhrAblesungen = 0;
    ValidationLogger vl(&logger, &zaehlendeUhr);
    // The start is 1002500. The next three readings are 1005000, 1007500 and 1010000, so the
    // differences are 2500, 5000 and 7500 nanoseconds, and the part below a microsecond is
    // dropped.
    const ValidationLogger::Zeitpunkt start = vl.getStartzeit();
    EXPECT_EQ(g_uhrAblesungen, 1);

    // Each line reads the clock once more: 2, 5 and 7 microseconds (whole ones) after the start.
    ::testing::InSequence order;
    EXPECT_CALL(logger, trace("mvk_R1: 2 microsec"));
    EXPECT_CALL(logger, trace("mvk_R1(3): 5 microsec"));
    EXPECT_CALL(logger, trace("Formale Pruefung: 7 microsec"));
    vl.logLaufzeit("mvk_R1", 1, start);
    vl.logLaufzeit("mvk_R1", 3, start);
    vl.logDauer("Formale Pruefung", start);
}

TEST(ValidationLogger, TheSteadyClockIsTheDefault) {
    StrictMock<MockLogger> logger;
    EXPECT_CALL(logger, isTraceEnabled()).WillRepeatedly(Return(true));
    ValidationLogger vl(&logger);
    const ValidationLogger::Zeitpunkt before = steadyClockNanos();
    const ValidationLogger::Zeitpunkt start = vl.getStartzeit();
    // The real clock cannot be predicted, so the start is held between two direct readings of it.
    EXPECT_GE(start, before);
    EXPECT_LE(start, steadyClockNanos());
}

TEST(ValidationLogger, LevelsPassThrough) {
    StrictMock<MockLogger> logger;
    ValidationLogger vl(&logger);
    // No query for the trace level is expected, so trace("t") must pass straight through without
    // asking whether the level is on.
    EXPECT_CALL(logger, debug("d"));
    EXPECT_CALL(logger, info("i"));
    EXPECT_CALL(logger, trace("t"));
    EXPECT_CALL(logger, warn("w"));
    EXPECT_CALL(logger, error("e"));
    EXPECT_CALL(logger, fatal("f"));
    EXPECT_CALL(logger, isDebugEnabled()).WillOnce(Return(true));
    EXPECT_CALL(logger, isInfoEnabled()).WillOnce(Return(false));
    EXPECT_CALL(logger, isWarnEnabled()).WillOnce(Return(true));
    EXPECT_CALL(logger, isErrorEnabled()).WillOnce(Return(false));
    EXPECT_CALL(logger, isFatalEnabled()).WillOnce(Return(true));
    vl.debug("d");
    vl.info("i");
    vl.trace("t");
    vl.warn("w");
    vl.error("e");
    vl.fatal("f");
    EXPECT_TRUE(vl.isDebugEnabled());
    EXPECT_FALSE(vl.isInfoEnabled());
    EXPECT_TRUE(vl.isWarnEnabled());
    EXPECT_FALSE(vl.isErrorEnabled());
    EXPECT_TRUE(vl.isFatalEnabled());
    EXPECT_EQ(vl.getLogger(), &logger);
}

TEST(EngineInterfaces, DataWithoutStorageIgnoreAddedValues) {
    PfadDaten daten;
    const RtExternalIdentifier id("/USt2A/Feld", {1}, -2);
    // This data class does not override addWert. The inherited version must accept the call and
    // leave the value unreadable.
    daten.addWert(&id, "5");
    EXPECT_EQ(daten.getWert(&id), "");
    EXPECT_EQ(daten.getPfad(nullptr), "");
}

} // namespace
} // namespace korvelrules_51_0
