#pragma once

#include <string>
#include <typeinfo>

namespace tavo::plugin2::iface {
class IControlData;
class IProcessingData;
class IResultCollector;
}  // namespace tavo::plugin2::iface

namespace tavo::oxa2 {

class OXADaten;
class OXAErklDaten;
class ProcessingContext;

// A step over the whole delivery. Arguments are borrowed.
class IProcessingStep {
public:
    virtual ~IProcessingStep();
    virtual int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                        plugin2::iface::IResultCollector* results) = 0;
    // 1 when the name is the step's type name as the run-time type information spells it.
    virtual int countSteps(const std::string& className) const;
};

// A step over one data block.
class INutzdatenProcessingStep {
public:
    virtual ~INutzdatenProcessingStep();
    virtual int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                        plugin2::iface::IResultCollector* results) = 0;
    virtual int countSteps(const std::string& className) const;
};

// A step over one tax return.
class IErklProcessingStep {
public:
    virtual ~IErklProcessingStep();
    virtual int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                        plugin2::iface::IResultCollector* results) = 0;
    virtual int countSteps(const std::string& className) const;
};

// The default count of a step object.
int countOwnType(const std::type_info& type, const std::string& className);

}  // namespace tavo::oxa2
