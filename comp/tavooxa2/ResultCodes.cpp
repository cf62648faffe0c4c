/*
 * Decides which result codes let processing continue and how two codes become one.
 */
#include "comp/tavooxa2/ResultCodes.h"

namespace tavo::oxa2 {

bool isResultOk(int result)
{
    return result == code::kOk || result == code::kPlausibilisierungsfehler || result == code::kNurHinweise;
}

int mergeResultCodes(int previous, int next)
{
    switch (previous) {
    case code::kOk:
        return next;
    case code::kNurHinweise:
        return next == code::kOk ? previous : next;
    case code::kPlausibilisierungsfehler:
        return next == code::kOk || next == code::kNurHinweise ? previous : next;
    // The first failure is kept: 610001017 followed by 610001001 stays 610001017, even if both
    // report failures.
    default:
        return previous;
    }
}

}  // namespace tavo::oxa2
