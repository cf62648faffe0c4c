/*
 * Supplies the three step interfaces with their destructors and a default count that compares a
 * given name with the object's run-time type.
 */
#include "comp/tavooxa2/ProcessingStep.h"

#include "comp/tavooxa2/IErklOrdnungsbegriff.h"

namespace tavo::oxa2 {

IErklOrdnungsbegriff::~IErklOrdnungsbegriff() = default;

int countOwnType(const std::type_info& type, const std::string& className)
{
    // The spelling of name() depends on the compiler, so callers should pass typeid(X).name()
    // rather than a handwritten class name.
    return className == type.name() ? 1 : 0;
}

IProcessingStep::~IProcessingStep() = default;

int IProcessingStep::countSteps(const std::string& className) const
{
    // typeid(*this) yields the most derived class, so simple steps need no override.
    return countOwnType(typeid(*this), className);
}

INutzdatenProcessingStep::~INutzdatenProcessingStep() = default;

int INutzdatenProcessingStep::countSteps(const std::string& className) const
{
    return countOwnType(typeid(*this), className);
}

IErklProcessingStep::~IErklProcessingStep() = default;

int IErklProcessingStep::countSteps(const std::string& className) const
{
    return countOwnType(typeid(*this), className);
}

}  // namespace tavo::oxa2
