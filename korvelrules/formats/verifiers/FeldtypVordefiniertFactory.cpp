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

template <typename Verifier>
const IFeldtypVordefiniert& instanz() {
    return Verifier::getInstance();
}

struct FeldtypEintrag {
    std::string_view typName;
    const IFeldtypVordefiniert& (*verifier)();
};

// In the order the names are tested.
constexpr FeldtypEintrag kFeldtypen[] = {
    {"IDNr", &instanz<IdNrVerifier>},
    {"Steuernummer", &instanz<SteuernummerVerifier>},
    {"Bundesfinanzamtsnummer", &instanz<BundesfinanzamtsnummerVerifier>},
    {"Laenderkuerzel", &instanz<LaenderkuerzelVerifier>},
    {"UStIdNr", &instanz<UStIdNrVerifier>},
    {"Bundessteuernummer", &instanz<BundessteuernummerVerifier>},
    {"EMail", &instanz<EMailVerifier>},
    {"IBAN", &instanz<IBANVerifier>},
    {"BIC", &instanz<BICVerifier>},
    {"DATUM_MMJJ", &instanz<DatumMMJJVerifier>},
    {"DATUM_TTMMJJ", &instanz<DatumTTMMJJVerifier>},
    {"deutscheUStIdNr", &instanz<DeutscheUStIdNrVerifier>},
    {"EinheitswertAktenzeichen", &instanz<EWAzVerifier>},
    {"WirtschaftsIdentifikationsnummer", &instanz<WIdNrVerifier>},
    {"StrafAktenzeichen", &instanz<StrafAzVerifier>},
    {"WirtschaftsIdentifikationsnummerU", &instanz<WIdNrUVerifier>},
    {"IBANinternational", &instanz<IBANinternationalVerifier>},
};

} // namespace

const FeldtypVordefiniertFactory& FeldtypVordefiniertFactory::getInstance() {
    static const FeldtypVordefiniertFactory instance;
    return instance;
}

const IFeldtypVordefiniert& FeldtypVordefiniertFactory::getFeldtyp(const std::string& typName) const {
    for (const auto& eintrag : kFeldtypen)
        if (eintrag.typName == typName)
            return eintrag.verifier();
    throw std::runtime_error("Ungueltiger Vordefinierter Typ");
}

} // namespace korvelrules_51_0
