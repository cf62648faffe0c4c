/*
 * Runs the processing pipeline as a tree of steps on three levels: delivery, data block and tax
 * return. Composites run their children in order; LoopNutzdaten leads from the delivery down to
 * its blocks, and ErklProcessingStepAdapter from a block to a tax return. The result codes travel
 * back up, merged at each composite and in the loop, and a code that is not acceptable ends the
 * run at every level it passes.
 */
#include "comp/tavooxa2/ProcessingSteps.h"

#include <utility>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "platform/tavoapi/IProcessingData.h"
#include "util/Logging.h"

namespace tavo::oxa2 {

namespace {

void log(int level, const std::string& text)
{
    // Without a logger the message is dropped; the caller still returns its error code.
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

// Runs the children in order, merging their codes, until one is not acceptable.
template <typename Children, typename Run>
int runInOrder(const Children& children, Run run)
{
    // An empty list yields kOk. Children answering 0, 610001003, 610001002 and 0 all run and give
    // 610001002, while a 610001001 in between would end the loop and be returned.
    int result = code::kOk;
    for (const auto& child : children) {
        result = mergeResultCodes(result, run(*child));
        // Testing the merged code is as good as testing the child's own: as long as the loop runs,
        // the code so far is acceptable, and merging a failure into it returns that failure.
        if (!isResultOk(result)) {
            break;
        }
    }
    return result;
}

}  // namespace

ProcessingSteps::ProcessingSteps(std::string name) : name_(std::move(name)) {}
ProcessingSteps::~ProcessingSteps() = default;

int ProcessingSteps::process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                             plugin2::iface::IResultCollector* results)
{
    util::logLazily(1, [this] { return "Beginne Verarbeitung von " + name_; });
    const int result =
        runInOrder(children(), [&](IProcessingStep& step) { return step.process(daten, context, results); });
    // Written after a failure too, so this log line does not tell that all steps ran.
    util::logLazily(1, [this] { return "Beende Verarbeitung von " + name_; });
    return result;
}

// The name stays empty, which process() takes as the sign to write no log lines.
NutzdatenProcessingSteps::NutzdatenProcessingSteps() = default;
NutzdatenProcessingSteps::NutzdatenProcessingSteps(std::string name) : name_(std::move(name)) {}
NutzdatenProcessingSteps::~NutzdatenProcessingSteps() = default;

int NutzdatenProcessingSteps::process(plugin2::iface::IControlData* control, OXADaten* block,
                                      ProcessingContext* context, plugin2::iface::IResultCollector* results)
{
    if (!name_.empty()) {
        util::logLazily(1, [this] { return "Beginne Verarbeitung von " + name_; });
    }
    const int result = runInOrder(children(), [&](INutzdatenProcessingStep& step) {
        return step.process(control, block, context, results);
    });
    if (!name_.empty()) {
        util::logLazily(1, [this] { return "Beende Verarbeitung von " + name_; });
    }
    return result;
}

ErklProcessingSteps::ErklProcessingSteps(std::string name) : name_(std::move(name)) {}
ErklProcessingSteps::~ErklProcessingSteps() = default;

int ErklProcessingSteps::process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung,
                                 ProcessingContext* context, plugin2::iface::IResultCollector* results)
{
    util::logLazily(1, [this] { return "Beginne Verarbeitung von " + name_; });
    const int result = runInOrder(children(), [&](IErklProcessingStep& step) {
        return step.process(control, erklaerung, context, results);
    });
    util::logLazily(1, [this] { return "Beende Verarbeitung von " + name_; });
    return result;
}

// Takes ownership of the inner step, which must not be null: process() and countSteps() use it
// unchecked.
LoopNutzdaten::LoopNutzdaten(std::unique_ptr<INutzdatenProcessingStep> inner) : inner_(std::move(inner)) {}
LoopNutzdaten::~LoopNutzdaten() = default;

int LoopNutzdaten::process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                           plugin2::iface::IResultCollector* results)
{
    // The dynamic_cast gives null for absent data as well as for data of another type, so one
    // check covers both, along with a null delivery.
    auto* liste = daten == nullptr ? nullptr : dynamic_cast<OXANutzdatenListe*>(daten->getNutzdaten());
    if (liste == nullptr) {
        log(4, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor");
        return code::kInkonsistenterZustand;
    }
    plugin2::iface::IControlData* control = daten->getControlData();
    const int n = static_cast<int>(liste->size());
    // A null context is tolerated here and handed on to the inner step as it is.
    const auto progress = createProgress(context == nullptr ? nullptr : context->getHostContext());
    int result = code::kOk;
    for (int i = 0; i < n; ++i) {
        // Reports the blocks finished before this one: with three blocks, 0, 1 and 2 of 3,
        // followed by 3 of 3 after the loop.
        reportProgress(progress.get(), plugin2::iface::IProgress::kNutzdatenSchleife, i, n);
        result = mergeResultCodes(result, inner_->process(control, &liste->at(static_cast<std::size_t>(i)), context,
                                                          results));
        // Findings in one block do not keep the next from being processed; a failure does.
        if (!isResultOk(result)) {
            break;
        }
    }
    // Also reached after an early stop, so the progress ends at n of n whatever the result; an
    // empty delivery reports 0 of 0.
    reportProgress(progress.get(), plugin2::iface::IProgress::kNutzdatenSchleife, n, n);
    return result;
}

int LoopNutzdaten::countSteps(const std::string& className) const
{
    // Unlike a composite, the loop counts itself as well; the qualified call compares against
    // LoopNutzdaten, the run-time type.
    return inner_->countSteps(className) + IProcessingStep::countSteps(className);
}

ErklProcessingStepAdapter::ErklProcessingStepAdapter(std::unique_ptr<IErklProcessingStep> inner)
    : inner_(std::move(inner))
{
}

ErklProcessingStepAdapter::~ErklProcessingStepAdapter() = default;

int ErklProcessingStepAdapter::process(plugin2::iface::IControlData* control, OXADaten* block,
                                       ProcessingContext* context, plugin2::iface::IResultCollector* results)
{
    auto* erklaerung = dynamic_cast<OXAErklDaten*>(block);
    // True for a null block and for a block of another kind; the code returned is not acceptable
    // and so stops the enclosing steps and the loop.
    if (erklaerung == nullptr) {
        log(4, "Inkonsistenter Zustand: Es liegen keine Erklaerungssteuerdaten zur Validierung vor");
        return code::kInkonsistenterZustand;
    }
    return inner_->process(control, erklaerung, context, results);
}

int ErklProcessingStepAdapter::countSteps(const std::string& className) const
{
    return inner_->countSteps(className) + INutzdatenProcessingStep::countSteps(className);
}

}  // namespace tavo::oxa2
