/*
 * Keeps a copy of a condition's attributes and answers lookups by name from it.
 */
#include "platform/print2/FormatConditionalAssignmentPredicate.h"

namespace tavo::print2 {

FormatConditionalAssignmentPredicate::FormatConditionalAssignmentPredicate() = default;
FormatConditionalAssignmentPredicate::~FormatConditionalAssignmentPredicate() = default;

std::string FormatConditionalAssignmentPredicate::getParameter(const std::string& name) const
{
    const auto it = parameters_.find(name);
    // An absent attribute and one with empty text look the same here; getParameters can tell them
    // apart.
    return it == parameters_.end() ? std::string() : it->second;
}

void FormatConditionalAssignmentPredicate::setParameters(const Parameters& parameters)
{
    parameters_ = parameters;
}

}  // namespace tavo::print2
