#include "korvelrules/formats/verifiers/FeldtypVordefiniertInfo.h"

#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"
#include "korvelrules/formats/verifiers/FeldtypVordefiniertFactory.h"

#include <stdexcept>
#include <string_view>

namespace korvelrules_51_0 {
namespace {

struct TypFehlerKey {
    std::string_view typName;
    std::string_view errorKey;
};

constexpr TypFehlerKey kTypFehlerKeys[] = {
    {"IDNr", "ungueltigeIDNummer"},
    {"Steuernummer", "ungueltigeSteuernummer"},
    {"Bundesfinanzamtsnummer", "ungueltigeBundesfinanzamtsnummer"},
    {"Laenderkuerzel", "ungueltigesLaenderkuerzel"},
    {"UStIdNr", "ungueltigeUStIDNr"},
    {"Bundessteuernummer", "ungueltigeBundessteuernummer"},
    {"EMail", "ungueltigeEmail"},
    {"IBAN", "ungueltigeIBAN"},
    {"BIC", "ungueltigeBIC"},
    {"DATUM_MMJJ", "ungueltigesDatumMMJJ"},
    {"DATUM_TTMMJJ", "ungueltigesDatumTTMMJJ"},
    {"deutscheUStIdNr", "ungueltigeDeutscheUStIDNr"},
    {"EinheitswertAktenzeichen", "ungueltigesEinheitswertAktenzeichen"},
    {"WirtschaftsIdentifikationsnummer", "ungueltigeWirtschaftsIdentifikationsnummer"},
    {"StrafAktenzeichen", "ungueltigesStrafAktenzeichen"},
    {"WirtschaftsIdentifikationsnummerU", "ungueltigeWirtschaftsIdentifikationsnummerU"},
    {"IBANinternational", "ungueltigeIBANinternational"},
};

constexpr std::string_view kDefdatenTypen[] = {"Steuernummer", "EinheitswertAktenzeichen", "Bundesfinanzamtsnummer",
                                               "Bundessteuernummer", "Laenderkuerzel"};

// Only these types have a display form of their own.
bool hatAnzeigeform(const std::string& typName) {
    return typName == "Steuernummer" || typName == "Bundessteuernummer" || typName == "EinheitswertAktenzeichen";
}

} // namespace

FeldtypVordefiniertInfo::FeldtypVordefiniertInfo(const std::string& typName)
    : typName_(typName), verifier_(&FeldtypVordefiniertFactory::getInstance().getFeldtyp(typName)) {
    for (const auto& eintrag : kTypFehlerKeys)
        errorKeys_.emplace(eintrag.typName, eintrag.errorKey);
    for (const auto& typ : kDefdatenTypen)
        defdatenTypen_.emplace(typ);
}

std::string FeldtypVordefiniertInfo::getErrorKey(int fehlerId) const {
    if (fehlerId == 705)
        return "testIDNummer";
    const auto it = errorKeys_.find(typName_);
    if (it == errorKeys_.end())
        throw std::runtime_error("FeldtypName nicht unterstuetzt!");
    return it->second;
}

bool FeldtypVordefiniertInfo::isKonvertierbar(const DarstellungsOptionen* options) const {
    return options != nullptr && options->isKonvertiereSteuernummer() && hatAnzeigeform(typName_);
}

VordefiniertPruefErgebnis FeldtypVordefiniertInfo::checkPlain(const std::string& value,
                                                              IDefdatenSteuernummer* definitionData) const {
    return VordefiniertPruefErgebnis::ausVerifier(verifier_->check(value, definitionData));
}

VordefiniertPruefErgebnis FeldtypVordefiniertInfo::check(const FormatCheckContext& context) const {
    std::string value = context.getValue();
    if (isKonvertierbar(context.getOptions())) {
        const KonvertierungsErgebnis konvertiert = verifier_->convertFromDisplay(value, context.getDefinitionData());
        if (!konvertiert.second.empty())
            return VordefiniertPruefErgebnis::ausBericht(
                reportFormatError(errorKeys_.at(typName_), konvertiert.second, context));
        value = konvertiert.first;
    }
    return VordefiniertPruefErgebnis::ausVerifier(verifier_->check(value, context.getDefinitionData()));
}

KonvertierungsErgebnis FeldtypVordefiniertInfo::convert(const std::string& value, const DarstellungsOptionen& options,
                                                        bool toDisplay, IDefdatenSteuernummer* definitionData) const {
    if (value.empty())
        return {value, "Wert mit der Laenge 0 wird nicht konvertiert."};
    if (!isKonvertierbar(&options))
        return {value, std::string()};
    return toDisplay ? verifier_->convertToDisplay(value, definitionData)
                     : verifier_->convertFromDisplay(value, definitionData);
}

} // namespace korvelrules_51_0
