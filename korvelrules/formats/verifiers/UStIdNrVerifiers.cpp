/*
 * Checks VAT identification numbers in two steps: shape and length are tested here, then the
 * validator registered for the state judges the rest. The general verifier cuts the prefix off and
 * uses it as the registry key, while the German one takes bare digits and asks for "DE" directly.
 * Each failing stage returns its own code, so the order of the tests decides which error is
 * reported.
 */
#include "korvelrules/formats/verifiers/UStIdNrVerifiers.h"

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/verifiers/UstIdNrValidators.h"

namespace korvelrules_51_0 {
namespace {
using Fehler = IFeldtypVordefiniertFehlerIds;
} // namespace

const UStIdNrVerifier& UStIdNrVerifier::getInstance() {
    static const UStIdNrVerifier instance;
    return instance;
}

int UStIdNrVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("[A-Z]{2}[a-zA-Z0-9\\+\\*]*", 0);
    // '+' and '*' occur only in Dutch numbers.
    static const Pattern ohneSonderzeichen("[A-Z]{2}[a-zA-Z0-9]*", 0);
    if (!Matcher(form, value).matches())
        return Fehler::USTIDNR_901;
    // The shape test guarantees two leading letters, so both cuts are possible.
    const std::string praefix = value.substr(0, 2);
    const std::string rest = value.substr(2);
    if (praefix == "DE") {
        if (rest.size() != 9)
            return Fehler::USTIDNR_902;
    } else if (rest.size() <= 4) {
        // Outside Germany, 5 to 12 characters may follow the prefix.
        return Fehler::USTIDNR_903;
    } else if (rest.size() >= 13) {
        return Fehler::USTIDNR_904;
    }
    if (praefix != "NL" && !Matcher(ohneSonderzeichen, value).matches())
        return Fehler::USTIDNR_905;
    const IUstIdNrValidator* validator = UstIdNrValidatorRegistry::getInstance().findValidator(praefix);
    if (validator == nullptr || !validator->isValid(rest))
        return Fehler::USTIDNR_905;
    return 0;
}

const DeutscheUStIdNrVerifier& DeutscheUStIdNrVerifier::getInstance() {
    static const DeutscheUStIdNrVerifier instance;
    return instance;
}

int DeutscheUStIdNrVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("[1-9]{1}[0-9]{8}", 0);
    if (value.size() != 9)
        return Fehler::DE_USTIDNR_1101;
    if (!Matcher(form, value).matches())
        return Fehler::DE_USTIDNR_1102;
    // The pointer needs no null test, because the registry's constructor adds a validator for
    // "DE".
    if (!UstIdNrValidatorRegistry::getInstance().findValidator("DE")->isValid(value))
        return Fehler::DE_USTIDNR_1103;
    return 0;
}

} // namespace korvelrules_51_0
