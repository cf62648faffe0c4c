/*
 * Resolves the name of a predefined field type to its description and verifier. A constant table
 * pairs each name with an error key, a display-form flag and a function that yields the verifier.
 * Looking up a description creates no verifier; that happens when the stored function is first
 * called. Callers get references to static objects, which they may keep but must not free.
 */
#include "korvelrules/formats/verifiers/FeldtypVordefiniertFactory.h"

#include "korvelrules/formats/verifiers/BankVerifiers.h"
#include "korvelrules/formats/verifiers/EMailVerifier.h"
#include "korvelrules/formats/verifiers/EWAzVerifier.h"
#include "korvelrules/formats/verifiers/FinanzamtVerifiers.h"
#include "korvelrules/formats/verifiers/IdentifikationsVerifiers.h"
#include "korvelrules/formats/verifiers/SteuernummerVerifier.h"
#include "korvelrules/formats/verifiers/UStIdNrVerifiers.h"

#include <stdexcept>
#include <string_view>

namespace korvelrules_51_0 {
namespace {

// Gives the getInstance methods one common signature. Each returns a reference to its own class,
// and function pointers with different return types do not convert, so the table could not hold
// them directly.
template <typename Verifier>
const IFeldtypVordefiniert& instanz() {
    return Verifier::getInstance();
}

// The one table of the predefined types, in the order the names are tested.
constexpr FeldtypBeschreibung kFeldtypen[] = {
    {"IDNr", "ungueltigeIDNummer", false, &instanz<IdNrVerifier>},
    {"Steuernummer", "ungueltigeSteuernummer", true, &instanz<SteuernummerVerifier>},
    {"Bundesfinanzamtsnummer", "ungueltigeBundesfinanzamtsnummer", false, &instanz<BundesfinanzamtsnummerVerifier>},
    {"Laenderkuerzel", "ungueltigesLaenderkuerzel", false, &instanz<LaenderkuerzelVerifier>},
    {"UStIdNr", "ungueltigeUStIDNr", false, &instanz<UStIdNrVerifier>},
    {"Bundessteuernummer", "ungueltigeBundessteuernummer", true, &instanz<BundessteuernummerVerifier>},
    {"EMail", "ungueltigeEmail", false, &instanz<EMailVerifier>},
    {"IBAN", "ungueltigeIBAN", false, &instanz<IBANVerifier>},
    {"BIC", "ungueltigeBIC", false, &instanz<BICVerifier>},
    {"DATUM_MMJJ", "ungueltigesDatumMMJJ", false, &instanz<DatumMMJJVerifier>},
    {"DATUM_TTMMJJ", "ungueltigesDatumTTMMJJ", false, &instanz<DatumTTMMJJVerifier>},
    {"deutscheUStIdNr", "ungueltigeDeutscheUStIDNr", false, &instanz<DeutscheUStIdNrVerifier>},
    {"EinheitswertAktenzeichen", "ungueltigesEinheitswertAktenzeichen", true, &instanz<EWAzVerifier>},
    {"WirtschaftsIdentifikationsnummer", "ungueltigeWirtschaftsIdentifikationsnummer", false,
     &instanz<WIdNrVerifier>},
    {"StrafAktenzeichen", "ungueltigesStrafAktenzeichen", false, &instanz<StrafAzVerifier>},
    {"WirtschaftsIdentifikationsnummerU", "ungueltigeWirtschaftsIdentifikationsnummerU", false,
     &instanz<WIdNrUVerifier>},
    {"IBANinternational", "ungueltigeIBANinternational", false, &instanz<IBANinternationalVerifier>},
};

} // namespace

// The factory has no data members; the single instance only gives access to the table.
const FeldtypVordefiniertFactory& FeldtypVordefiniertFactory::getInstance() {
    static const FeldtypVordefiniertFactory instance;
    return instance;
}

const FeldtypBeschreibung& FeldtypVordefiniertFactory::getBeschreibung(const std::string& typName) const {
    // Whole names are compared, so "WirtschaftsIdentifikationsnummer" is not mistaken for the
    // longer name ending in "U". Names must stay unique, because the first match wins.
    for (const auto& eintrag : kFeldtypen)
        if (eintrag.typName == typName)
            return eintrag;
    throw std::runtime_error("Ungueltiger Vordefinierter Typ");
}

// An unknown name throws in getBeschreibung before a verifier function is called.
const IFeldtypVordefiniert& FeldtypVordefiniertFactory::getFeldtyp(const std::string& typName) const {
    return getBeschreibung(typName).verifier();
}

} // namespace korvelrules_51_0
