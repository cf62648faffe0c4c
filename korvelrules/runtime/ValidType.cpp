/*
 * Combines rule results in three-valued logic by switching on the second operand and consulting
 * the first only where it still matters.
 */
#include "korvelrules/runtime/ValidType.h"

#include <stdexcept>

namespace korvelrules_51_0 {

namespace {
const ValidType kFalsch = FALSCH;
const ValidType kUnbestimmt = UNBESTIMMT;
const ValidType kWahr = WAHR;

[[noreturn]] void ungueltigerTyp()
{
    throw std::invalid_argument("Invalid validation result type.");
}
} // namespace

const ValidType& validFalsch()
{
    return kFalsch;
}

const ValidType& validUnbestimmt()
{
    return kUnbestimmt;
}

const ValidType& validWahr()
{
    return kWahr;
}

const ValidType& und(const ValidType& a, const ValidType& b)
{
    switch (static_cast<int>(b)) {
    case FALSCH:
        return kFalsch;
    case UNBESTIMMT:
        // One FALSCH settles a conjunction even if the other side is undecided.
        return a == FALSCH ? kFalsch : kUnbestimmt;
    // WAHR is neutral here, so a itself is returned and must outlive the use of the result.
    case WAHR:
        return a;
    default:
        ungueltigerTyp();
    }
}

const ValidType& oder(const ValidType& a, const ValidType& b)
{
    switch (static_cast<int>(b)) {
    case FALSCH:
        return a;
    case UNBESTIMMT:
        // One WAHR settles a disjunction; FALSCH with UNBESTIMMT stays undecided.
        return a == WAHR ? kWahr : kUnbestimmt;
    case WAHR:
        return kWahr;
    default:
        ungueltigerTyp();
    }
}

} // namespace korvelrules_51_0
