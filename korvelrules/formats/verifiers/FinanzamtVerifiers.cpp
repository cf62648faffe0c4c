/*
 * Checks federal tax numbers, federal office numbers and state abbreviations, leaving the deciding
 * knowledge to other objects. The tax number goes to the shared check-digit test with a fixed
 * prefix, and the other two ask the definition data directly.
 */
#include "korvelrules/formats/verifiers/FinanzamtVerifiers.h"

#include "korvelrules/engine/IDefdatenSteuernummer.h"
#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/verifiers/SteuernummerVerifier.h"

namespace korvelrules_51_0 {
namespace {
using Fehler = IFeldtypVordefiniertFehlerIds;
} // namespace

const BundessteuernummerVerifier& BundessteuernummerVerifier::getInstance() {
    static const BundessteuernummerVerifier instance;
    return instance;
}

int BundessteuernummerVerifier::check(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    static const Pattern form("91160[0-9]{8}", 0);
    // Only 13-digit values starting with 91160 fit the form. Whatever id the shared test returns,
    // the caller sees a single one.
    const int ergebnis = SteuernummerVerifier::getInstance().checkPruefziffer(value, definitionData, form, true);
    return ergebnis == 0 ? 0 : Fehler::BUNDESSTEUERNUMMER;
}

const BundesfinanzamtsnummerVerifier& BundesfinanzamtsnummerVerifier::getInstance() {
    static const BundesfinanzamtsnummerVerifier instance;
    return instance;
}

int BundesfinanzamtsnummerVerifier::check(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    static const Pattern form("[0-9]{4}", 0);
    // Comes before the shape test, so without state data even a value that is not four digits is
    // accepted.
    if (definitionData == nullptr)
        return 0;
    if (!Matcher(form, value).matches())
        return Fehler::BUFANR_FORMAT;
    // The match guarantees four digits, so stoi cannot fail; "0123" is looked up as 123.
    return definitionData->isGueltigeBufaNummer(std::stoi(value)) ? 0 : Fehler::BUFANR_UNBEKANNT;
}

const LaenderkuerzelVerifier& LaenderkuerzelVerifier::getInstance() {
    static const LaenderkuerzelVerifier instance;
    return instance;
}

int LaenderkuerzelVerifier::check(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    if (definitionData == nullptr)
        return 0;
    return definitionData->isGueltigesLandeskuerzel(value) ? 0 : Fehler::LAENDERKUERZEL;
}

} // namespace korvelrules_51_0
