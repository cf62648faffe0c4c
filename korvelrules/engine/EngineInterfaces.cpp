// Key functions of the engine interfaces: their type information lives in this library.
#include "korvelrules/engine/IApplikationsBed.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/IMurnDaten.h"
#include "korvelrules/engine/IQYValidator.h"
#include "korvelrules/engine/ISteuerungsInformation.h"

namespace korvelrules_51_0 {

// Each destructor is its class's first virtual function that is neither pure nor inline, so vtable
// and type_info are emitted here once instead of in each translation unit that needs them.
IIdentifier::~IIdentifier() = default;
IDatenIterator::~IDatenIterator() = default;
IDaten::~IDaten() = default;
void IDaten::addWert(const IIdentifier*, std::string) {}
IErgebnis::~IErgebnis() = default;
ILogger::~ILogger() = default;
// isErfuellt is declared earlier but is pure, so the destructor still anchors the type.
IApplikationsBed::~IApplikationsBed() = default;
ISteuerungsInformation::~ISteuerungsInformation() = default;
IMurnDatenIterator::~IMurnDatenIterator() = default;
IMurnDaten::~IMurnDaten() = default;
IQYValidator::~IQYValidator() = default;

} // namespace korvelrules_51_0
