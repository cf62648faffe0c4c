/*
 * Binds a type name to its description and verifier and runs checks and conversions through them.
 * A check with context first turns a display value into the stored form if options and type call
 * for it, then passes that form to the verifier. A failed conversion is reported at once, while a
 * verifier id goes back to the caller.
 */
#include "korvelrules/formats/verifiers/FeldtypVordefiniertInfo.h"

#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"
#include "korvelrules/formats/verifiers/FeldtypVordefiniertFactory.h"

namespace korvelrules_51_0 {
namespace {
using Fehler = IFeldtypVordefiniertFehlerIds;
} // namespace

// verifier_ is initialised from beschreibung_, so the members must stay declared in this order.
// Both pointers refer to static objects and are not owned.
FeldtypVordefiniertInfo::FeldtypVordefiniertInfo(const std::string& typName)
    : typName_(typName), beschreibung_(&FeldtypVordefiniertFactory::getInstance().getBeschreibung(typName)),
      verifier_(&beschreibung_->verifier()) {}

std::string FeldtypVordefiniertInfo::getErrorKey(int fehlerId) const {
    if (fehlerId == Fehler::IDNR_TESTNUMMER)
        return "testIDNummer";
    return std::string(beschreibung_->errorKey);
}

// Null options count as no conversion, so check can pass on the context's pointer untested.
bool FeldtypVordefiniertInfo::isKonvertierbar(const DarstellungsOptionen* options) const {
    return options != nullptr && options->isKonvertiereSteuernummer() && beschreibung_->hatAnzeigeform;
}

VordefiniertPruefErgebnis FeldtypVordefiniertInfo::checkPlain(const std::string& value,
                                                              IDefdatenSteuernummer* definitionData) const {
    return VordefiniertPruefErgebnis::ausVerifier(verifier_->check(value, definitionData));
}

VordefiniertPruefErgebnis FeldtypVordefiniertInfo::check(const FormatCheckContext& context) const {
    std::string value = context.getValue();
    if (isKonvertierbar(context.getOptions())) {
        const KonvertierungsErgebnis konvertiert = verifier_->convertFromDisplay(value, context.getDefinitionData());
        // Success is told by the empty message, not by the value, since a failed conversion also
        // returns a value.
        if (!konvertiert.second.empty())
            return VordefiniertPruefErgebnis::ausBericht(
                reportFormatError(getErrorKey(0), konvertiert.second, context));
        // The verifier expects the stored form, so the converted value replaces the display value
        // before the check.
        value = konvertiert.first;
    }
    return VordefiniertPruefErgebnis::ausVerifier(verifier_->check(value, context.getDefinitionData()));
}

KonvertierungsErgebnis FeldtypVordefiniertInfo::convert(const std::string& value, const DarstellungsOptionen& options,
                                                        bool toDisplay, IDefdatenSteuernummer* definitionData) const {
    // Tested before the options, so an empty value gets this message even for types without a
    // display form.
    if (value.empty())
        return {value, "Wert mit der Laenge 0 wird nicht konvertiert."};
    if (!isKonvertierbar(&options))
        return {value, std::string()};
    return toDisplay ? verifier_->convertToDisplay(value, definitionData)
                     : verifier_->convertFromDisplay(value, definitionData);
}

} // namespace korvelrules_51_0
