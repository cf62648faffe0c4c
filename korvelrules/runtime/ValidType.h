#pragma once
// The result of every rule test. A generated rule treats only WAHR as "nothing to
// report"; FALSCH and UNBESTIMMT both make it report its finding.

namespace korvelrules_51_0 {

// A fixed underlying type, so that any int is a representable (if invalid) result.
enum ValidType : int {
    // The tested condition is definitely not met.
    FALSCH = 0,
    // The data do not decide the condition.
    UNBESTIMMT = 1,
    // The condition is met.
    WAHR = 2
};

// The three results as process-wide constants; und and oder hand out references to them.
const ValidType& validFalsch();
const ValidType& validUnbestimmt();
const ValidType& validWahr();

// Three-valued conjunction and disjunction. Both return a reference to one of the three
// constants or to a; a second operand outside 0 to 2 throws std::invalid_argument
// "Invalid validation result type." (the first operand is not tested).
const ValidType& und(const ValidType& a, const ValidType& b);
const ValidType& oder(const ValidType& a, const ValidType& b);

} // namespace korvelrules_51_0
