/*
 * Gives the abstract value base its virtual destructor out of line.
 */
#include "korvelrules/runtime/OXAValue.h"

namespace korvelrules_51_0 {

OXAValue::~OXAValue() = default;

} // namespace korvelrules_51_0
