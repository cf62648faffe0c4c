/*
 * Tests a tax number in its thirteen-digit stored form and converts it to and from the display
 * form of a state. check and checkPruefziffer differ in how they find the office; both then hand
 * over to pruefeBeiBufa, which tests district, excluded numbers and check digit in that order and
 * returns the first failure. The definition data supply the layout, the excluded patterns and the
 * name of the check-digit procedure. convertToDisplay runs check first, while convertFromDisplay
 * only takes the text apart and leaves the check digit untested.
 */
#include "korvelrules/formats/verifiers/SteuernummerVerifier.h"

#include "korvelrules/engine/IDefdatenSteuernummer.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/verifiers/VerifierText.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace korvelrules_51_0 {
namespace {

using Fehler = IFeldtypVordefiniertFehlerIds;

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Thirteen ASCII digits: the stored form "([0-9]{2})([0-9]{2})0[0-9]{8}" when the fifth is
// a 0, and the state prefix "([0-9]{2})[0-9]{11}" of any. Checked by hand, the patterns
// being fixed, instead of matching them on every value.
bool dreizehnZiffern(const std::string& value) {
    return value.size() == 13 && std::all_of(value.begin(), value.end(), istZiffer);
}

bool hatSpeicherform(const std::string& value) { return dreizehnZiffern(value) && value[4] == '0'; }

const char* const kOhneDefdaten =
    "Die Convert-Methode im SteuernummerVerifier benoetigt eine gueltige defdatenSteuernummer! (IMetafeld::convert)";

// Also the index of the check digit, as positions count from 0.
constexpr int kStellenVorPruefziffer = 12;
// The district starts behind the four office digits (0 to 3) and the fixed 0 at index 4.
constexpr int kStelleBezirk = 5;

void pruefeNichtNegativ(long long zahl) {
    if (zahl < 0)
        throw std::domain_error("Parameter ist negativ.");
}

// Reads a whole text as an int; false for anything else.
bool leseInt(const std::string& text, int& out) {
    long long zahl = 0;
    // The range is tested before the cast, so 2147483648 is refused instead of changing its value;
    // out stays untouched on failure.
    if (!parseStrictInteger(text, zahl) || zahl < std::numeric_limits<int>::min() ||
        zahl > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(zahl);
    return true;
}

int ziffer(const std::string& value, std::size_t pos) { return value[pos] - '0'; }

// The check digit fills the weighted sum up to a multiple of 11: a sum of 40 leaves 7, so 11 - 7 =
// 4 is expected. A remainder of 1 asks for 10, which no digit equals, so such a number fails.
bool pruefeElferVerfahren(const std::string& v, const std::vector<int>& f) {
    long long s = 0;
    for (std::size_t i = 0; i < f.size(); ++i)
        s += static_cast<long long>(ziffer(v, i)) * f[i];
    const long long rest = s % 11;
    const long long berechnet = rest == 0 ? 0 : 11 - rest;
    return berechnet == ziffer(v, kStellenVorPruefziffer);
}

// Each digit is shifted by its addend, weighted and reduced to one digit before it is summed.
// Digit 7 with addend 9 and factor 8 gives (9 + 7) % 10 = 6, then 48, 12 and finally 3.
bool pruefeZweierVerfahren(const std::string& v, const std::vector<int>& f, const std::vector<int>& summanden) {
    // The host data never define more addends than digits; more would read past them.
    if (summanden.size() > f.size())
        return false;
    long long s = 0;
    for (std::size_t i = 0; i < summanden.size(); ++i) {
        const long long c = (static_cast<long long>(summanden[i]) + ziffer(v, i)) % 10;
        s += einstelligeQuersumme(c * f[i]);
    }
    const long long berechnet = s % 10 == 0 ? 0 : 10 - s % 10;
    return berechnet == ziffer(v, kStellenVorPruefziffer);
}

// A product of 10 or more counts as its last digit plus one, so 9 * 2 = 18 adds 9. The check digit
// then fills the sum up to a multiple of 10.
bool pruefeModifiziertesElferVerfahren(const std::string& v, const std::vector<int>& f) {
    long long s = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        long long p = static_cast<long long>(ziffer(v, i)) * f[i];
        if (p >= 10)
            p = p % 10 + 1;
        s += p;
    }
    const long long berechnet = s % 10 == 0 ? 0 : 10 - s % 10;
    return berechnet == ziffer(v, kStellenVorPruefziffer);
}

// Here the remainder itself is the check digit: a sum of 40 expects 7, and a remainder of 10 fails
// with any digit.
bool pruefeElferVerfahrenNrw(const std::string& v, const std::vector<int>& f) {
    long long s = 0;
    for (std::size_t i = 0; i < f.size(); ++i)
        s += static_cast<long long>(ziffer(v, i)) * f[i];
    return s % 11 == ziffer(v, kStellenVorPruefziffer);
}

} // namespace

int letzteZiffer(long long zahl) {
    pruefeNichtNegativ(zahl);
    return static_cast<int>(zahl % 10);
}

long long quersumme(long long zahl) {
    pruefeNichtNegativ(zahl);
    long long summe = 0;
    for (; zahl > 0; zahl /= 10)
        summe += letzteZiffer(zahl);
    return summe;
}

// Repeats the digit sum until one digit is left: 99 becomes 18, then 9.
long long einstelligeQuersumme(long long zahl) {
    pruefeNichtNegativ(zahl);
    while (zahl > 9)
        zahl = quersumme(zahl);
    return zahl;
}

const SteuernummerVerifier& SteuernummerVerifier::getInstance() {
    static const SteuernummerVerifier instance;
    return instance;
}

const std::string& SteuernummerVerifier::getKonvertierungsFehlertext() {
    static const std::string text = "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
    return text;
}

// Both conversions rely on these limits: 4 minus the office digits is used as a length and as a
// position. Widths 3 and 4 behind index 5 end at 12 and just fit; 3 and 5 would run into the check
// digit.
bool SteuernummerVerifier::isLayoutGueltig(const IFormatierung& formatierung) {
    const int finanzamt = formatierung.getStellenFinanzamt();
    const int bezirk = formatierung.getStellenBezirk();
    const int unterscheidung = formatierung.getStellenUnterscheidung();
    return finanzamt >= 0 && finanzamt <= 4 && bezirk >= 0 && unterscheidung >= 0 &&
           kStelleBezirk + bezirk + unterscheidung <= kStellenVorPruefziffer;
}

int SteuernummerVerifier::check(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    if (!hatSpeicherform(value))
        return Fehler::STEUERNUMMER_1001;
    if (definitionData == nullptr)
        return 0;
    // The office: the first two groups of the stored form, the first four digits.
    const std::string bufaText = value.substr(0, 4);
    // The shape test above leaves four digits here, so std::stoi cannot throw.
    const bool bekannt = definitionData->isGueltigeBufaNummer(std::stoi(bufaText));
    int bufaNummer = 0;
    if (!leseInt(bufaText, bufaNummer))
        bufaNummer = 0;
    return pruefeBeiBufa(value, definitionData, bufaNummer, bekannt);
}

// The office comes from the groups of the caller's pattern, but pruefeBeiBufa reads state,
// district and check digit from fixed positions of value.
int SteuernummerVerifier::checkPruefziffer(const std::string& value, IDefdatenSteuernummer* definitionData,
                                           const Pattern& storedPattern, bool bufaBekannt) const {
    if (definitionData == nullptr)
        return 0;
    Matcher matcher(storedPattern, value);
    if (!matcher.matches())
        return Fehler::STEUERNUMMER_1001;
    // A pattern without groups (the Bundessteuernummer) names no office: 0 is handed on.
    int bufaNummer = 0;
    if (!leseInt(matcher.group(1) + matcher.group(2), bufaNummer))
        bufaNummer = 0;
    return pruefeBeiBufa(value, definitionData, bufaNummer, bufaBekannt);
}

int SteuernummerVerifier::pruefeBeiBufa(const std::string& value, IDefdatenSteuernummer* definitionData,
                                        int bufaNummer, bool bufaBekannt) const {
    if (!bufaBekannt)
        return Fehler::STEUERNUMMER_1002;
    // The pattern given to checkPruefziffer may match other shapes, and the steps below index up
    // to position 12.
    if (!dreizehnZiffern(value))
        return Fehler::STEUERNUMMER_1002;
    const int landesnummer = (value[0] - '0') * 10 + (value[1] - '0');

    const IFormatierung& formatierung = definitionData->getFormatierung(landesnummer);
    const int stellenBezirk = formatierung.getStellenBezirk();
    int bezirk = 0;
    // The width is tested before it is used as a length. A district of zeros only is refused too.
    if (stellenBezirk <= 0 || kStelleBezirk + stellenBezirk > kStellenVorPruefziffer ||
        !leseInt(value.substr(kStelleBezirk, static_cast<std::size_t>(stellenBezirk)), bezirk) || bezirk == 0)
        return Fehler::STEUERNUMMER_1003;

    for (const auto& eintrag : definitionData->getSteuernummerSperrliste(landesnummer)) {
        // A pointer, because the pattern found inside the try block is still needed after it.
        const Pattern* negativmuster = nullptr;
        try {
            negativmuster = &getPattern(eintrag.first);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Das Negativmuster \"" + eintrag.first + "\" hat eine ungueltige Syntax.");
        }
        if (Matcher(*negativmuster, value).matches())
            return Fehler::STEUERNUMMER_1004;
    }

    const IPruefziffernverfahrenDefinition& verfahren =
        definitionData->getPruefziffernverfahrenDefinition(landesnummer, bufaNummer, bezirk);
    const std::vector<int>& faktoren = verfahren.getFaktoren();
    // The procedures index value by factor position without a length test of their own; twelve
    // factors cover exactly the digits before the check digit.
    if (faktoren.size() != kStellenVorPruefziffer)
        throw std::runtime_error(
            "Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.");
    const std::string& name = verfahren.getName();
    // Stays false for a procedure name not listed below, which then ends as 1005.
    bool gueltig = false;
    if (name == "11er-Verfahren")
        gueltig = pruefeElferVerfahren(value, faktoren);
    else if (name == "2er-Verfahren")
        gueltig = pruefeZweierVerfahren(value, faktoren, verfahren.getSummanden());
    else if (name == "modifiziertes 11er-Verfahren")
        gueltig = pruefeModifiziertesElferVerfahren(value, faktoren);
    else if (name == "11er-Verfahren-NRW")
        gueltig = pruefeElferVerfahrenNrw(value, faktoren);
    return gueltig ? 0 : Fehler::STEUERNUMMER_1005;
}

// Groups 1 to 4 are office, district, distinguishing number and check digit, group 5 is the state
// number. This holds only if the layout's own texts add no groups.
const Pattern& SteuernummerVerifier::getDisplayPattern(const IFormatierung& f) const {
    const std::string text = f.getPraefix() + "([0-9]{" + std::to_string(f.getStellenFinanzamt()) + "})" +
                             f.getTrenner1() + "([0-9]{" + std::to_string(f.getStellenBezirk()) + "})" +
                             f.getTrenner2() + "([0-9]{" + std::to_string(f.getStellenUnterscheidung()) + "})" +
                             f.getSuffix() + "([0-9]{1})@([0-9]{2})";
    return getPattern(text);
}

// Missing definition data or a missing '@' throws; a text that does not fit the layout comes back
// unchanged with the message. With widths 2, 3, 4 and '/' as separators, "12/345/67890@28" becomes
// "2812" + "0" + "345" + "6789" + "0".
KonvertierungsErgebnis SteuernummerVerifier::convertFromDisplay(const std::string& value,
                                                                IDefdatenSteuernummer* definitionData) const {
    if (definitionData == nullptr)
        throw std::runtime_error(kOhneDefdaten);
    const std::size_t at = value.find('@');
    if (at == std::string::npos)
        throw std::runtime_error("Der uebergebene String \"" + value +
                                 "\" muss neben der Steuernummer in Oberflaechendarstellung, "
                                 "getrennt durch das Zeichen '@', auch die Bundeslandnummer enthalten.");
    const KonvertierungsErgebnis fehler{value, getKonvertierungsFehlertext()};
    const std::string landText = value.substr(at + 1);
    int landesnummer = 0;
    if (landText.empty() || !leseInt(landText, landesnummer))
        return fehler;
    const IFormatierung& formatierung = definitionData->getFormatierung(landesnummer);
    if (!isLayoutGueltig(formatierung))
        return fehler;
    Matcher matcher(getDisplayPattern(formatierung), value);
    if (!matcher.matches())
        return fehler;
    const auto stellenFinanzamt = static_cast<std::size_t>(formatierung.getStellenFinanzamt());
    // The state number supplies the office digits that the layout does not show: with three shown,
    // 28 and "815" give "2815".
    const std::string bufa = std::to_string(landesnummer).substr(0, 4 - stellenFinanzamt) + matcher.group(1);
    // A typed office digit can lead into another state: 28 and "915" give "2915", which does not
    // begin with 28.
    if (bufa.size() < 2 || bufa.compare(0, 2, landText) != 0)
        return fehler;
    return {bufa + "0" + matcher.group(2) + matcher.group(3) + matcher.group(4), std::string()};
}

KonvertierungsErgebnis SteuernummerVerifier::convertToDisplay(const std::string& value,
                                                              IDefdatenSteuernummer* definitionData) const {
    if (definitionData == nullptr)
        throw std::runtime_error(kOhneDefdaten);
    // Success guarantees thirteen digits, on which the cuts below depend.
    if (check(value, definitionData) != 0)
        return {value, "Konvertiere nur gültige Steuernummmern."};
    const IFormatierung& f = definitionData->getFormatierung(std::stoi(value.substr(0, 2)));
    if (!isLayoutGueltig(f))
        return {value, getKonvertierungsFehlertext()};
    const auto finanzamt = static_cast<std::size_t>(f.getStellenFinanzamt());
    const auto bezirk = static_cast<std::size_t>(f.getStellenBezirk());
    const auto unterscheidung = static_cast<std::size_t>(f.getStellenUnterscheidung());
    // Everything from here on is appended. That is the check digit alone when the widths fill all
    // places, as in 5 + 3 + 4 = 12.
    const std::size_t ende = kStelleBezirk + bezirk + unterscheidung;
    const std::string anzeige = f.getPraefix() + value.substr(4 - finanzamt, finanzamt) + f.getTrenner1() +
                                value.substr(kStelleBezirk, bezirk) + f.getTrenner2() +
                                value.substr(kStelleBezirk + bezirk, unterscheidung) + f.getSuffix() +
                                value.substr(ende) + "@" + value.substr(0, 2);
    return {anzeige, std::string()};
}

} // namespace korvelrules_51_0
