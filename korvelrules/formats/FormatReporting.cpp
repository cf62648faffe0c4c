/*
 * Fills the placeholders of error texts and passes findings to the result sink. reportFormatError
 * replaces the field name and then goes through reportFormalError, which adds the finding and
 * derives the return code from the error key. replaceFieldPlaceholders serves texts with the
 * "$...$" placeholders and reports nothing itself.
 */
#include "korvelrules/formats/FormatReporting.h"

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <boost/algorithm/string/replace.hpp>

namespace korvelrules_51_0 {

namespace {

// Without data the path is empty, so "<fieldName>" simply vanishes from the text and "$Feld$"
// shrinks to "$$".
std::string pfadVon(const IDaten* daten, const IIdentifier* field)
{
    return daten == nullptr ? std::string() : daten->getPfad(field);
}

} // namespace

int reportFormalError(IErgebnis* ergebnis, const std::string& errorKey, const IIdentifier* field,
                      const std::string& text, bool suppress)
{
    // Suppression or a null sink only drops the entry; the return code below is the same either
    // way.
    if (!suppress && ergebnis != nullptr) {
        ergebnis->addFehler(fehlerkeys::FORMALE_PRUEFUNG, errorKey, field, text);
    }
    return errorKey == fehlerkeys::TEST_ID_NUMMER ? kFormatWarnung : kFormatFehler;
}

int reportFormatError(const std::string& errorKey, const std::string& text, const FormatCheckContext& context)
{
    return reportFormalError(context.getErgebnis(), errorKey, context.getField(),
                             replaceFieldName(text, context.getDaten(), context.getField()), context.isSuppress());
}

std::string replaceFieldName(const std::string& text, const IDaten* daten, const IIdentifier* field)
{
    // The path is asked for only if the text really contains the placeholder.
    if (text.find("<fieldName>") == std::string::npos) {
        return text;
    }
    return boost::algorithm::replace_all_copy(text, "<fieldName>", pfadVon(daten, field));
}

std::string replaceFieldPlaceholders(const std::string& text, const IDaten* daten, const IIdentifier* field,
                                     const std::string& value)
{
    std::string result = boost::algorithm::replace_all_copy(text, "$Feld.Wert$", value);
    if (result.find("$Feld$") != std::string::npos) {
        // The dollar signs are put back around the path, so a path "A" gives "$A$".
        boost::algorithm::replace_all(result, "$Feld$", "$" + pfadVon(daten, field) + "$");
    }
    return result;
}

std::string replaceFieldPlaceholders(const std::string& text, const FormatCheckContext& context)
{
    return replaceFieldPlaceholders(text, context.getDaten(), context.getField(), context.getValue());
}

} // namespace korvelrules_51_0
