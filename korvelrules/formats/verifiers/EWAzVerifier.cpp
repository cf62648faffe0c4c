/*
 * Checks Einheitswert file references against built-in layouts and converts them between stored
 * and display form. The number at the start of a stored value, or the letters after '@' in a
 * display value, selects the table row that drives the later steps. The check goes through shape,
 * office, kind digit and check digit in that order and returns the first failure. Conversion to
 * display runs this check first, while conversion from display tests only mask and state, so its
 * result still has to be checked. Null definition data makes the check and both conversions throw.
 */
#include "korvelrules/formats/verifiers/EWAzVerifier.h"

#include "korvelrules/engine/IDefdatenSteuernummer.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/verifiers/EinheitswertTabellen.h"
#include "korvelrules/formats/verifiers/SteuernummerVerifier.h"
#include "korvelrules/formats/verifiers/VerifierText.h"

#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

namespace korvelrules_51_0 {
namespace {

using Fehler = IFeldtypVordefiniertFehlerIds;

const char* const kOhneDefdaten = "Der Parameter IDefdatenSteuernummer ist nullptr.";

void pruefeDefdaten(const IDefdatenSteuernummer* definitionData) {
    if (definitionData == nullptr)
        throw std::invalid_argument(kOhneDefdaten);
}

// Returns a pointer into the static table, so callers neither own nor free it; nullptr means the
// number has no layout.
const EWAzLandesformat* findeLand(int landesnummer) {
    for (const auto& land : kEWAzLandesformate)
        if (land.landesnummer == landesnummer)
            return &land;
    return nullptr;
}

const EWAzLandesformat* findeLand(const std::string& kuerzel) {
    for (const auto& land : kEWAzLandesformate)
        if (land.kuerzel == kuerzel)
            return &land;
    return nullptr;
}

// '5' and '9' open the offices of NW and BY; every other state is named by the first
// two digits.
bool leseLandesnummer(const std::string& value, int& landesnummer) {
    // One digit is enough here: "5111" gives 5, while "2815" gives 28 below. A lone "5" also
    // succeeds, so the length has to be tested later.
    if (!value.empty() && (value[0] == '5' || value[0] == '9')) {
        landesnummer = value[0] - '0';
        return true;
    }
    long long zahl = 0;
    // The size test guards the two-digit parse, and a failed parse leaves landesnummer untouched.
    if (value.size() < 2 || !parseStrictInteger(value.substr(0, 2), zahl))
        return false;
    landesnummer = static_cast<int>(zahl);
    return true;
}

bool isEingebautesFinanzamt(int bufaNummer) {
    for (const auto& bereich : kEWAzFinanzaemter)
        if (bufaNummer >= bereich.von && bufaNummer <= bereich.bis)
            return true;
    return false;
}

// The display masks, compiled once per process.
const Pattern& anzeigeMuster(const EWAzLandesformat& land) {
    // Keyed by landesnummer, which therefore has to be unique in the table: emplace would silently
    // keep the first mask of a duplicate.
    static const std::map<int, Pattern> muster = [] {
        std::map<int, Pattern> m;
        for (const auto& l : kEWAzLandesformate)
            m.emplace(l.landesnummer, expandPseudoRegex(std::string(l.maske)));
        return m;
    }();
    return muster.at(land.landesnummer);
}

// The weights set the number of digits read, so ziffern must be at least as long as gewichte. A
// weight of 0 leaves its digit out of the sum.
int gewichteteSumme(const std::string& ziffern, const std::vector<int>& gewichte) {
    int summe = 0;
    for (std::size_t i = 0; i < gewichte.size(); ++i)
        summe += (ziffern[i] - '0') * gewichte[i];
    return summe;
}

// Expects the reference without its kind digit, digits only, with the check digit last. Procedures
// 0, 1 and 2 weigh 17 digits and need 18 in all; procedure 4 weighs 13 and needs 14. Procedure 3
// must be handled by the caller, because here it ends in the exception.
bool pruefeVerfahren(const std::string& r, int verfahren) {
    const int k = r.back() - '0';
    switch (verfahren) {
    case 0:
        return gewichteteSumme(r, {0, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2}) % 10 == k;
    case 1: {
        static const std::vector<int> gewichte{0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
        long long s = 0;
        for (std::size_t i = 0; i < gewichte.size(); ++i)
            s += quersumme(static_cast<long long>(r[i] - '0') * gewichte[i]);
        // Fills the sum up to the next multiple of ten: 47 expects 3. A sum of 50 expects 0, since
        // 10 - 0 would not be a single digit.
        return (s % 10 == 0 ? 0 : 10 - s % 10) == k;
    }
    case 2:
        return gewichteteSumme(r, {0, 0, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7}) % 10 == k;
    case 4:
        return gewichteteSumme(r, {0, 1, 2, 3, 4, 7, 8, 9, 2, 3, 4, 7, 8}) % 10 == k;
    default:
        throw std::runtime_error("Es wird kein Prüfziffernverfahren mit der Bezeichnung \"" +
                                 std::to_string(verfahren) + "\" unterstützt.");
    }
}

// These are the same four characters that expandPseudoRegex accepts for '-'. Keep both in step, or
// a separator the mask admits would end up among the digits.
bool isTrennzeichen(char c) { return c == ' ' || c == '/' || c == '.' || c == '-'; }

} // namespace

// Translates character by character, so "ZZ-Z" becomes two digits, an optional separator and a
// digit. '|' is copied without grouping and thus separates whole masks, which is why each
// alternative repeats its "@BB".
Pattern expandPseudoRegex(const std::string& maske) {
    std::string muster;
    for (char c : maske) {
        if (c == 'Z')
            muster += "\\d";
        else if (c == '-')
            muster += "[ \\/\\.-]{0,1}";
        else if (c == 'B')
            muster += "[A-Z]";
        else if ((c >= '0' && c <= '9') || c == '@' || c == '|')
            muster += c;
        else
            throw std::domain_error(std::string("Unhandled character in pseudo-regex encountered: '") + c + "'");
    }
    return Pattern(muster, 0);
}

const EWAzVerifier& EWAzVerifier::getInstance() {
    static const EWAzVerifier instance;
    return instance;
}

const std::string& EWAzVerifier::getKonvertierungsFehlertext() {
    static const std::string text = "Sie haben ein ungültiges Aktenzeichen angegeben.";
    return text;
}

int EWAzVerifier::check(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    pruefeDefdaten(definitionData);
    int landesnummer = 0;
    // The state must be known before the shape can be judged, because length and kind digit differ
    // by state.
    if (!leseLandesnummer(value, landesnummer) || findeLand(landesnummer) == nullptr)
        return Fehler::EWAZ_1601;
    return checkAktenzeichen(value, landesnummer, definitionData);
}

// The landesnummer argument alone selects the layout, so it has to be the one that belongs to the
// value. The null test is repeated because this method is public and can be called without check.
int EWAzVerifier::checkAktenzeichen(const std::string& value, int landesnummer,
                                    IDefdatenSteuernummer* definitionData) const {
    static const Pattern form("([0-9]{2})([0-9]{2})([045])[0-9]{8,14}", 0);
    static const Pattern steuernummerForm("([0-9]{2})([0-9]{2})0[0-9]{8}", 0);
    pruefeDefdaten(definitionData);
    const EWAzLandesformat* land = findeLand(landesnummer);
    if (land == nullptr)
        return Fehler::EWAZ_1601;
    Matcher matcher(form, value);
    // The pattern allows 13 to 19 digits for all states together; the exact length comes from the
    // layout. After this test the fixed positions and the stoi calls below see digits only.
    if (!matcher.matches() || value.size() != static_cast<std::size_t>(land->laenge))
        return Fehler::EWAZ_1601;
    // For SH the three digits after the kind digit must lie between 001 and 898.
    if (land->kuerzel == "SH") {
        const int nummer = std::stoi(value.substr(5, 3));
        if (nummer < 1 || nummer > 898)
            return Fehler::EWAZ_1601;
    }
    if (land->kuerzel == "NW" && value[8] != '1' && value[8] != '3')
        return Fehler::EWAZ_1601;

    // Offices without a built-in entry are left to the host's data.
    const int bufaNummer = std::stoi(matcher.group(1) + matcher.group(2));
    if (!isEingebautesFinanzamt(bufaNummer) && !definitionData->isEinheitswertFinanzamt(bufaNummer))
        return Fehler::EWAZ_1602;
    // The pattern lets 0, 4 and 5 through for every state, so a kind digit of another state is
    // reported here as 1606 and not as a shape error.
    if (matcher.group(3)[0] != land->artZiffer)
        return Fehler::EWAZ_1606;

    // Layouts with procedure 3 have 13 digits and kind digit 0, which is just what
    // steuernummerForm describes. The value is passed whole, and a nonzero id from the other
    // verifier becomes 1603.
    if (land->pruefverfahren == 3) {
        const int ergebnis =
            SteuernummerVerifier::getInstance().checkPruefziffer(value, definitionData, steuernummerForm, true);
        return ergebnis == 0 ? 0 : Fehler::EWAZ_1603;
    }
    // Cuts out index 4, the kind digit, since the weights count positions without it.
    const std::string ohneArt = value.substr(0, 4) + value.substr(5);
    return pruefeVerfahren(ohneArt, land->pruefverfahren) ? 0 : Fehler::EWAZ_1603;
}

KonvertierungsErgebnis EWAzVerifier::convertFromDisplay(const std::string& value,
                                                        IDefdatenSteuernummer* definitionData) const {
    pruefeDefdaten(definitionData);
    const KonvertierungsErgebnis fehler{value, getKonvertierungsFehlertext()};
    const std::size_t at = value.find('@');
    // A trailing '@' leaves no abbreviation to look up.
    if (at != std::string::npos && at + 1 == value.size())
        return fehler;
    // Without '@' the whole value is tried as the abbreviation; even a valid one such as "BY" then
    // fails the mask, which demands an '@'.
    const std::string kuerzel = at == std::string::npos ? value : value.substr(at + 1);
    if (!definitionData->isGueltigesLandeskuerzel(kuerzel))
        return fehler;
    const EWAzLandesformat* land = findeLand(kuerzel);
    if (land == nullptr || !Matcher(anzeigeMuster(*land), value).matches())
        return fehler;

    std::string ziffern;
    for (char c : value.substr(0, at))
        if (!isTrennzeichen(c))
            ziffern += c;
    const auto stellen = static_cast<std::size_t>(land->finanzamtStellen);
    const std::string landText = std::to_string(land->landesnummer);
    // The display form shows only the last two or three office digits, and the state number
    // supplies the rest. BW with "15" gives "28" + "15" = "2815"; BB with "046" gives "3" + "046"
    // = "3046".
    const std::string bufa = landText.substr(0, 4 - stellen) + ziffern.substr(0, stellen);
    // Matters where three digits are shown: BB with "146" would give "3146", which does not begin
    // with 30.
    if (bufa.compare(0, landText.size(), landText) != 0)
        return fehler;
    // Puts back the kind digit that the display form omits.
    return {bufa + land->artZiffer + ziffern.substr(stellen), std::string()};
}

KonvertierungsErgebnis EWAzVerifier::convertToDisplay(const std::string& value,
                                                      IDefdatenSteuernummer* definitionData) const {
    pruefeDefdaten(definitionData);
    const int id = check(value, definitionData);
    const std::string text = UtilFehlerLookup().getFieldTypeErrorText("ungueltigesEinheitswertAktenzeichen", id);
    // A rejected value never reaches the layout below, even if its catalogue text were
    // missing: it may name no state at all.
    if (!text.empty() || id != 0)
        return {value, "Konvertiere nur gültige Aktenzeichen. " + text};
    int landesnummer = 0;
    leseLandesnummer(value, landesnummer);
    // The pointer cannot be null here, because check has already found this state.
    const EWAzLandesformat& land = *findeLand(landesnummer);
    const auto stellen = static_cast<std::size_t>(land.finanzamtStellen);
    // Drops the leading state digits and the kind digit. "3046" + "4" + rest becomes "046" + rest
    // + "@BB", without separators, which the masks treat as optional.
    return {value.substr(4 - stellen, stellen) + value.substr(5) + "@" + std::string(land.kuerzel), std::string()};
}

} // namespace korvelrules_51_0
