/*
 * Supplies the defaults for a format that overrides only the pure virtual members: no parameters,
 * an empty zero value, and text that converts to itself in both directions.
 */
#include "korvelrules/formats/IFormatDefinition.h"

namespace korvelrules_51_0 {

IFormatDefinition::~IFormatDefinition() = default;

const boost::any* IFormatDefinition::getParameter(const std::string&) const
{
    return leererParameter();
}

std::string IFormatDefinition::getNullWert(const IMetaDataValidierung*, const DarstellungsInformation&) const
{
    return std::string();
}

std::string IFormatDefinition::convert(const std::string& value, const DarstellungsOptionen&, bool,
                                       IDefdatenSteuernummer*) const
{
    return value;
}

} // namespace korvelrules_51_0
