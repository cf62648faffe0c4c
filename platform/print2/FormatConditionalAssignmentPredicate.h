#pragma once

#include <map>
#include <string>

#include "platform/print2/BaseObject.h"

namespace tavo::print2 {

class FormatState;
class FormatTemplateInstanceAbstract;

// A condition of a conditional template. The engine hands it every attribute
// of its "bedingung" element and never inverts its answer: a condition that
// honours "negiert" does so itself.
class PRINT2_EXPORT FormatConditionalAssignmentPredicate : public BaseObject {
public:
    using Parameters = std::map<std::string, std::string>;

    FormatConditionalAssignmentPredicate();
    ~FormatConditionalAssignmentPredicate() override;

    virtual bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) = 0;
    // The attribute's text; empty when absent.
    virtual std::string getParameter(const std::string& name) const;
    virtual void setParameters(const Parameters& parameters);

    const Parameters& getParameters() const { return parameters_; }

private:
    Parameters parameters_;
};

}  // namespace tavo::print2
