// Composition of processing steps and the merging of their result codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ProcessingSteps.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/HostProgress.h"
#include "host/ProcessingData.h"

namespace tavo::oxa2 {
namespace {

constexpr int kFehler = code::kPlausibilisierungsfehler;
constexpr int kHinweise = code::kNurHinweise;
constexpr int kInkonsistent = code::kInkonsistenterZustand;

// One row of the merge table: the code held so far, the code that arrives next and the code that
// must come out. The first two are not interchangeable in general, because the merge may favour
// the code it already holds.
struct MergeFall {
    int previous;
    int next;
    int merged;
};

class MergeResultCodesTest : public ::testing::TestWithParam<MergeFall> {};

TEST_P(MergeResultCodesTest, MergesByRank)
{
    EXPECT_EQ(mergeResultCodes(GetParam().previous, GetParam().next), GetParam().merged);
}

// Among the three named codes the higher rank wins whichever comes first: hints then errors and
// errors then hints both give kFehler, and kInkonsistent displaces either. A 0 that follows a code
// leaves it as it was. In the last row 610001001 is already held and stays, although kInkonsistent
// arrives after it.
INSTANTIATE_TEST_SUITE_P(Table, MergeResultCodesTest,
                         ::testing::Values(MergeFall{0, 0, 0}, MergeFall{0, kHinweise, kHinweise},
                                           MergeFall{0, kInkonsistent, kInkonsistent},
                                           MergeFall{kHinweise, 0, kHinweise}, MergeFall{kHinweise, kFehler, kFehler},
                                           MergeFall{kHinweise, kInkonsistent, kInkonsistent},
                                           MergeFall{kFehler, 0, kFehler}, MergeFall{kFehler, kHinweise, kFehler},
                                           MergeFall{kFehler, kFehler, kFehler},
                                           MergeFall{kFehler, kInkonsistent, kInkonsistent},
                                           MergeFall{kInkonsistent, 0, kInkonsistent},
                                           MergeFall{kInkonsistent, kFehler, kInkonsistent},
                                           MergeFall{610001001, kInkonsistent, 610001001}));

TEST(IsResultOkTest, AcceptsSuccessErrorsAndHintsOnly)
{
    // kFehler counts as ok because a plausibility error is a finding about the data, not a
    // breakdown of the run. The values -1 and 1 show that an unlisted code is refused whatever its
    // sign.
    const struct {
        int code;
        bool ok;
    } table[] = {{0, true},        {kFehler, true},     {kHinweise, true},  {kInkonsistent, false},
                 {610001001, false}, {610301006, false}, {-1, false},        {1, false}};
    for (const auto& row : table) {
        EXPECT_EQ(isResultOk(row.code), row.ok) << row.code;
    }
}

// A block step that answers a fixed code and records that it ran.
class FixedStep : public INutzdatenProcessingStep {
public:
    // The record is kept by reference, so the vector has to outlive the step, which ends up owned
    // by a composite.
    FixedStep(int answer, std::vector<int>& ran) : answer_(answer), ran_(ran) {}
    int process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*) override
    {
        // The answer itself is recorded, so the vector reads as the sequence of codes in call
        // order. Two steps with the same answer cannot be told apart in it.
        ran_.push_back(answer_);
        return answer_;
    }

private:
    int answer_;
    std::vector<int>& ran_;
};

// The same double for the interface that takes an OXAErklDaten. It reads none of its arguments, so
// a test may pass null for all of them.
class FixedErklStep : public IErklProcessingStep {
public:
    FixedErklStep(int answer, std::vector<int>& ran) : answer_(answer), ran_(ran) {}
    int process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*,
                plugin2::iface::IResultCollector*) override
    {
        ran_.push_back(answer_);
        return answer_;
    }

private:
    int answer_;
    std::vector<int>& ran_;
};

// The double for the outer level, where a step receives the whole processing data instead of a
// single block.
class DeliveryStep : public IProcessingStep {
public:
    DeliveryStep(int answer, std::vector<int>& ran) : answer_(answer), ran_(ran) {}
    int process(plugin2::iface::IProcessingData*, ProcessingContext*, plugin2::iface::IResultCollector*) override
    {
        ran_.push_back(answer_);
        return answer_;
    }

private:
    int answer_;
    std::vector<int>& ran_;
};

// The merged code goes from hints over hints, errors and errors again to kInkonsistent. kFehler in
// third place does not stop the run, while kInkonsistent in fifth place does, so the sixth step
// must be missing from the record.
TEST(CompositeTest, MergesChildCodesAndStopsAtTheFirstFailure)
{
    host::HostLogger logger;
    // It is handed the address of the logger, so the logger is declared before it and destroyed
    // after it.
    host::ScopedLogging logging(&logger, nullptr);
    std::vector<int> ran;
    ProcessingSteps steps("Test");
    steps.add(std::make_unique<DeliveryStep>(kHinweise, ran));
    steps.add(std::make_unique<DeliveryStep>(0, ran));
    steps.add(std::make_unique<DeliveryStep>(kFehler, ran));
    steps.add(std::make_unique<DeliveryStep>(kHinweise, ran));
    steps.add(std::make_unique<DeliveryStep>(kInkonsistent, ran));
    steps.add(std::make_unique<DeliveryStep>(0, ran));
    EXPECT_EQ(steps.process(nullptr, nullptr, nullptr), kInkonsistent);
    EXPECT_EQ(ran, (std::vector<int>{kHinweise, 0, kFehler, kHinweise, kInkonsistent}));
    // The closing line is expected even though a child failed, so the log frame must not depend on
    // the result.
    EXPECT_EQ(logger.lines(),
              (std::vector<std::string>{"1 Beginne Verarbeitung von Test", "1 Beende Verarbeitung von Test"}));
}

TEST(CompositeTest, EmptyCompositeAnswersZeroAndUnnamedBlockCompositeLogsNothing)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    ErklProcessingSteps leer("Leer");
    EXPECT_EQ(leer.process(nullptr, nullptr, nullptr, nullptr), 0);
    // An empty composite with a name still writes its opening and its closing line.
    EXPECT_EQ(logger.lines().size(), 2u);

    // Cleared so that the check for an empty log below sees only what the unnamed composite
    // writes.
    logger.clear();
    std::vector<int> ran;
    NutzdatenProcessingSteps unbenannt;
    unbenannt.add(std::make_unique<FixedStep>(kHinweise, ran));
    EXPECT_EQ(unbenannt.process(nullptr, nullptr, nullptr, nullptr), kHinweise);
    EXPECT_TRUE(logger.lines().empty());
}

// The tree is root, loop, block composite with two FixedSteps and an adapter, then an inner
// composite with one FixedErklStep. Reaching that last step proves that the count passes through
// the loop and the adapter as well as through the composites.
TEST(CompositeTest, CountsStepsOfTheTreeByTypeName)
{
    std::vector<int> ran;
    auto block = std::make_unique<NutzdatenProcessingSteps>();
    block->add(std::make_unique<FixedStep>(0, ran));
    block->add(std::make_unique<FixedStep>(0, ran));
    auto erkl = std::make_unique<ErklProcessingSteps>("E");
    erkl->add(std::make_unique<FixedErklStep>(0, ran));
    block->add(std::make_unique<ErklProcessingStepAdapter>(std::move(erkl)));
    ProcessingSteps root("R");
    root.add(std::make_unique<LoopNutzdaten>(std::move(block)));
    EXPECT_EQ(root.countSteps(typeid(FixedStep).name()), 2);
    EXPECT_EQ(root.countSteps(typeid(FixedErklStep).name()), 1);
    EXPECT_EQ(root.countSteps(typeid(LoopNutzdaten).name()), 1);
    // The root is itself a ProcessingSteps, yet the answer is 0: the object that is asked does not
    // count itself.
    EXPECT_EQ(root.countSteps(typeid(ProcessingSteps).name()), 0);
}

class LoopNutzdatenTest : public ::testing::Test {
protected:
    void SetUp() override { host::installProgress(&progress_); }
    // The recorder is a member and dies with the fixture, so it is uninstalled before its address
    // becomes stale.
    void TearDown() override { host::installProgress(nullptr); }

    // Builds processing data whose payload list holds the given number of blocks; 0 gives a list
    // that is present but empty, which differs from no list at all.
    std::unique_ptr<host::ProcessingData> datenMit(std::size_t bloecke)
    {
        auto daten = std::make_unique<host::ProcessingData>("", std::make_unique<host::ControlData>());
        auto liste = std::make_unique<OXANutzdatenListe>();
        for (std::size_t i = 0; i < bloecke; ++i) {
            liste->add(std::make_unique<OXAEErklDaten>());
        }
        // After release() the unique_ptr no longer frees the list, so ownership has to pass to the
        // processing data here.
        daten->setNutzdaten(liste.release());
        return daten;
    }

    host::ProgressRecorder progress_;
    ProcessingContext context_{nullptr, nullptr};
};

// Fails on the given call number (from 1).
class FailingAt : public INutzdatenProcessingStep {
public:
    explicit FailingAt(int failAt) : failAt_(failAt) {}
    int process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*) override
    {
        // The counter is raised before the comparison, so failAt 1 hits the first call. Other
        // calls answer hints, which do not end the loop.
        return ++calls == failAt_ ? kInkonsistent : kHinweise;
    }
    int calls = 0;

private:
    int failAt_;
};

TEST_F(LoopNutzdatenTest, StopsAtTheFailingBlockAndReportsTheEnd)
{
    const auto daten = datenMit(5);
    auto step = std::make_unique<FailingAt>(2);
    // Taken before the step is moved into the loop, since the call count is read later. It is
    // valid only while the loop lives.
    FailingAt* inner = step.get();
    LoopNutzdaten loop(std::move(step));
    EXPECT_EQ(loop.process(daten.get(), &context_, nullptr), kInkonsistent);
    EXPECT_EQ(inner->calls, 2);
    // Each block is announced with the number of blocks before it, so blocks one and two give 0
    // and 1 of 5. The final report says 5 of 5 although the loop ended at the second block.
    EXPECT_EQ(progress_.reports(), (std::vector<host::ProgressReport>{{30, 0, 5}, {30, 1, 5}, {30, 5, 5}}));
}

TEST_F(LoopNutzdatenTest, EmptyListReportsOnceAndAnswersZero)
{
    const auto daten = datenMit(0);
    // This step would fail on its very first call, so the answer 0 shows that it was not called.
    LoopNutzdaten loop(std::make_unique<FailingAt>(1));
    EXPECT_EQ(loop.process(daten.get(), &context_, nullptr), 0);
    EXPECT_EQ(progress_.reports(), (std::vector<host::ProgressReport>{{30, 0, 0}}));
}

TEST_F(LoopNutzdatenTest, RefusesAMissingList)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    host::ProcessingData daten("", nullptr);
    // If called, this step would also answer kInkonsistent. It is the log line below that shows
    // the loop itself refused the data.
    LoopNutzdaten loop(std::make_unique<FailingAt>(1));
    EXPECT_EQ(loop.process(&daten, &context_, nullptr), kInkonsistent);
    EXPECT_EQ(logger.lines(),
              std::vector<std::string>{"4 Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor"});
}

TEST(ErklProcessingStepAdapterTest, RefusesABlockThatIsNoTaxReturn)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    std::vector<int> ran;
    auto inner = std::make_unique<ErklProcessingSteps>("E");
    inner->add(std::make_unique<FixedErklStep>(kHinweise, ran));
    ErklProcessingStepAdapter adapter(std::move(inner));
    // A plain block is not null but has the wrong type for the adapter. It must be refused just as
    // the null block is, without running the inner step.
    OXADaten plain("");
    EXPECT_EQ(adapter.process(nullptr, &plain, nullptr, nullptr), kInkonsistent);
    EXPECT_EQ(adapter.process(nullptr, nullptr, nullptr, nullptr), kInkonsistent);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(logger.lines().front(),
              "4 Inkonsistenter Zustand: Es liegen keine Erklaerungssteuerdaten zur Validierung vor");
    // A block of the right type gets through the same adapter, and the code of the inner step
    // comes back unchanged.
    OXAEErklDaten erkl;
    EXPECT_EQ(adapter.process(nullptr, &erkl, nullptr, nullptr), kHinweise);
}

}  // namespace
}  // namespace tavo::oxa2
