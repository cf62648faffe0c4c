/*
 * Builds the context of one check: the text is moved in from the caller's argument, while the
 * pointers are stored as given, without a null check or a copy of what they point to.
 */
#include "korvelrules/formats/FormatCheckContext.h"

#include <utility>

namespace korvelrules_51_0 {

FormatCheckContext::FormatCheckContext(std::string value, const IIdentifier* field, IErgebnis* ergebnis,
                                       bool suppress, const DarstellungsOptionen* options,
                                       IDefdatenSteuernummer* definitionData, ValidationLogger* logger,
                                       const IDaten* daten)
    : value_(std::move(value)), field_(field), ergebnis_(ergebnis), suppress_(suppress), options_(options),
      definitionData_(definitionData), logger_(logger), daten_(daten)
{
}

} // namespace korvelrules_51_0
