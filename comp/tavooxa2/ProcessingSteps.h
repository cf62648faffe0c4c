#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comp/tavooxa2/ProcessingStep.h"

namespace tavo::oxa2 {

// Owns an ordered list of steps of one kind.
template <typename Step>
class Composite : public Step {
public:
    void add(std::unique_ptr<Step> step)
    {
        // Pipelines are built on every call and hold a handful of steps per level: room for
        // them at once instead of growing the list step by step.
        constexpr std::size_t kUeblich = 12;
        if (children_.empty()) {
            children_.reserve(kUeblich);
        }
        children_.push_back(std::move(step));
    }

    // The children's counts; the composite itself is not counted.
    int countSteps(const std::string& className) const override
    {
        int count = 0;
        for (const auto& child : children_) {
            count += child->countSteps(className);
        }
        return count;
    }

protected:
    const std::vector<std::unique_ptr<Step>>& children() const { return children_; }

private:
    std::vector<std::unique_ptr<Step>> children_;
};

// Runs its steps over the delivery in order and stops after the first code
// that is not acceptable.
class ProcessingSteps : public Composite<IProcessingStep> {
public:
    explicit ProcessingSteps(std::string name);
    ~ProcessingSteps() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

// The same over one data block; without a name it writes no log lines.
class NutzdatenProcessingSteps : public Composite<INutzdatenProcessingStep> {
public:
    NutzdatenProcessingSteps();
    explicit NutzdatenProcessingSteps(std::string name);
    ~NutzdatenProcessingSteps() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    std::string name_;
};

// The same over one tax return.
class ErklProcessingSteps : public Composite<IErklProcessingStep> {
public:
    explicit ErklProcessingSteps(std::string name);
    ~ErklProcessingSteps() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    std::string name_;
};

// Runs one block step on every block of the delivery, reporting progress.
class LoopNutzdaten : public IProcessingStep {
public:
    explicit LoopNutzdaten(std::unique_ptr<INutzdatenProcessingStep> inner);
    ~LoopNutzdaten() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    int countSteps(const std::string& className) const override;

private:
    std::unique_ptr<INutzdatenProcessingStep> inner_;
};

// Runs a tax-return step on a block that is a tax return.
class ErklProcessingStepAdapter : public INutzdatenProcessingStep {
public:
    explicit ErklProcessingStepAdapter(std::unique_ptr<IErklProcessingStep> inner);
    ~ErklProcessingStepAdapter() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    int countSteps(const std::string& className) const override;

private:
    std::unique_ptr<IErklProcessingStep> inner_;
};

}  // namespace tavo::oxa2
