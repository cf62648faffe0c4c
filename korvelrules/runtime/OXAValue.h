#pragma once
// The typed values the generated rules compute with. Besides its content every value
// says how far a rule may trust it: erroneous (the formal check refused the occurrence
// it comes from), unknown (the occurrence may be used but holds nothing) or without
// content.

namespace korvelrules_51_0 {

class OXAValue {
public:
    virtual ~OXAValue();
    // Comes from an occurrence the rules may not use, or was computed from such a value.
    virtual bool isFehlerhaft() const = 0;
    // Comes from a usable occurrence without value, or was computed from such a value.
    virtual bool isUnbekannt() const = 0;
    // Holds a content.
    virtual bool hasWert() const = 0;

protected:
    OXAValue() = default;
    OXAValue(const OXAValue&) = default;
    OXAValue& operator=(const OXAValue&) = default;
};

} // namespace korvelrules_51_0
