#include "korvelrules/engine/IDefdatenSteuernummer.h"

// The key functions of the definition-data interfaces live here, beside the
// verifiers that define how the data are used, so their type information exists once.

namespace korvelrules_51_0 {

IFormatierung::~IFormatierung() = default;
IPruefziffernverfahrenDefinition::~IPruefziffernverfahrenDefinition() = default;
IDefdatenSteuernummer::~IDefdatenSteuernummer() = default;

} // namespace korvelrules_51_0
