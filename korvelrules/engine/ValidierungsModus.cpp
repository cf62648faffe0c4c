/*
 * Stamps the options with the reference time at construction; a copy keeps that time.
 */
#include "korvelrules/engine/ValidierungsModus.h"

#include "korvelrules/engine/GermanTime.h"

namespace korvelrules_51_0 {

ValidierungsModus::ValidierungsModus() : bezugszeitpunkt(getZeitJetzt()) {}

ValidierungsModus::~ValidierungsModus() = default;

} // namespace korvelrules_51_0
