/*
 * Tests whether the relation named by an operator code holds between two numbers, dates, texts or
 * a text and a pattern, and turns the outcome into a ValidType. Each comparison first sorts out
 * operands it cannot use and answers WAHR for them, before it looks at the code. The number
 * comparison then weighs the direction flags of both operands, the date comparison the unknown and
 * erroneous flags. The three string overloads check the flags of their OXAString operands and hand
 * the bare texts to vergleicheText.
 */
#include "korvelrules/runtime/Vergleiche.h"

#include <sstream>
#include <stdexcept>

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"
#include "korvelrules/runtime/OXAString.h"

namespace korvelrules_51_0 {

namespace {

// The flag changes just the message text. Because the function is declared noreturn, the default
// branches of its callers can end without a return value.
[[noreturn]] void unbekannterOperator(int op, bool mitZeilenumbruch)
{
    std::ostringstream text;
    text << "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" << op << ">";
    if (mitZeilenumbruch) {
        text << '\n';
    }
    throw std::runtime_error(text.str());
}

// The tolerance of a code 8 to 11.
const OXARationalNumber& toleranz(int op)
{
    // Function-local statics are built once, on the first call, so the reference returned stays
    // valid after the call.
    static const OXARationalNumber zehn("10");
    static const OXARationalNumber fuenf("5");
    static const OXARationalNumber zwei("2");
    static const OXARationalNumber eins("1");
    switch (op) {
    case vergleich::kAbweichung10:
        return zehn;
    case vergleich::kAbweichung5:
        return fuenf;
    case vergleich::kAbweichung2:
        return zwei;
    // vergleiche calls this for the four deviation codes alone, so the default branch stands for
    // code 11.
    default:
        return eins;
    }
}

// a and b differ and the relation holds: whether the flags could close the gap.
ValidType richtungsTest(const OXARationalNumber& a, const OXARationalNumber& b)
{
    // With a below b, the gap closes if a may really be larger or b smaller. For a = 3 and b = 5
    // with a possibly larger the answer is UNBESTIMMT, without flags FALSCH.
    if (a.isKleiner(b)) {
        return a.isKannGroesserSein() || b.isKannKleinerSein() ? UNBESTIMMT : FALSCH;
    }
    return a.isKannKleinerSein() || b.isKannGroesserSein() ? UNBESTIMMT : FALSCH;
}

// Called once the relation holds for the values at hand; zweifel says that a flag could still undo
// it.
ValidType gehalten(bool zweifel)
{
    return zweifel ? UNBESTIMMT : FALSCH;
}

} // namespace

ValidType vergleiche(const int& op, const OXARationalNumber& a, const OXARationalNumber& b)
{
    if (a.isUngueltig() || b.isUngueltig() || a.isFehlerhaft() || b.isFehlerhaft()) {
        return WAHR;
    }
    const bool aKleiner = a.isKannKleinerSein();
    const bool aGroesser = a.isKannGroesserSein();
    const bool bKleiner = b.isKannKleinerSein();
    const bool bGroesser = b.isKannGroesserSein();
    switch (op) {
    case vergleich::kGroesser:
        // Code 0 with a = 5 and b = 3: the relation holds, so the answer is FALSCH, or UNBESTIMMT
        // if a may be smaller or b larger. With a = 2 it is WAHR, whatever the flags say.
        return a.isGroesser(b) ? gehalten(aKleiner || bGroesser) : WAHR;
    case vergleich::kGroesserGleich:
        return a.isGroesserGleich(b) ? gehalten(aKleiner || bGroesser) : WAHR;
    case vergleich::kKleiner:
        return a.isKleiner(b) ? gehalten(aGroesser || bKleiner) : WAHR;
    case vergleich::kKleinerGleich:
        return a.isKleinerGleich(b) ? gehalten(aGroesser || bKleiner) : WAHR;
    case vergleich::kGleich:
        // Equality breaks as soon as either side may move, so a flag in either direction on either
        // operand is enough for doubt.
        return a.isGleich(b) ? gehalten(a.hatRichtung() || b.hatRichtung()) : WAHR;
    case vergleich::kUngleich:
        return a.isGleich(b) ? WAHR : richtungsTest(a, b);
    case vergleich::kAbweichung10:
    case vergleich::kAbweichung5:
    case vergleich::kAbweichung2:
    case vergleich::kAbweichung1: {
        const OXARationalNumber abstand = a.subtrahiere(b).betrag();
        // A deviation equal to the tolerance is still accepted. Under code 9, 12 against 7 gives 5
        // and WAHR, while 13 against 7 gives 6 and goes on to the direction test.
        if (!abstand.isGroesser(toleranz(op))) {
            return WAHR;
        }
        return richtungsTest(a, b);
    }
    default:
        unbekannterOperator(op, false);
    }
}

ValidType vergleicheDatum(const int& op, const OXADate& a, const OXADate& b)
{
    // A date without content satisfies no relation, whatever the code.
    if (!a.hasWert() || !b.hasWert()) {
        return WAHR;
    }
    bool relation = false;
    const auto& x = a.getZeitpunkt();
    const auto& y = b.getZeitpunkt();
    switch (op) {
    case vergleich::kGroesser:
        relation = x > y;
        break;
    case vergleich::kUngleich:
        relation = x != y;
        break;
    case vergleich::kKleiner:
        relation = x < y;
        break;
    case vergleich::kGleich:
        relation = x == y;
        break;
    case vergleich::kGroesserGleich:
        relation = x >= y;
        break;
    case vergleich::kKleinerGleich:
        relation = x <= y;
        break;
    default:
        unbekannterOperator(op, true);
    }
    // An erroneous date counts as if the relation did not hold, whereas an unknown one that still
    // has a value weakens FALSCH to UNBESTIMMT.
    if (relation && !a.isFehlerhaft() && !b.isFehlerhaft()) {
        return a.isUnbekannt() || b.isUnbekannt() ? UNBESTIMMT : FALSCH;
    }
    return WAHR;
}

ValidType vergleicheText(const int& op, const std::string& a, const std::string& b)
{
    // An empty text satisfies no relation, whatever the code.
    if (a.empty() || b.empty()) {
        return WAHR;
    }
    switch (op) {
    case vergleich::kUngleich:
        return a != b ? FALSCH : WAHR;
    case vergleich::kGleich:
        return a == b ? FALSCH : WAHR;
    case vergleich::kGroesser:
    case vergleich::kKleiner:
    case vergleich::kGroesserGleich:
    case vergleich::kKleinerGleich:
        // Ordering and deviation codes are known but meaningless for texts, so they get messages
        // of their own. They throw only when both texts are non-empty, since the check above
        // returns first.
        throw std::runtime_error(
            "Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.");
    case vergleich::kAbweichung10:
    case vergleich::kAbweichung5:
    case vergleich::kAbweichung2:
    case vergleich::kAbweichung1:
        throw std::runtime_error("Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern");
    default:
        unbekannterOperator(op, true);
    }
}

ValidType vergleicheString(const int& op, const OXAString& a, const std::string& b)
{
    if (a.isUnbekannt() || a.isFehlerhaft()) {
        return WAHR;
    }
    return vergleicheText(op, a.getText(), b);
}

ValidType vergleicheString(const int& op, const std::string& a, const OXAString& b)
{
    if (b.isUnbekannt() || b.isFehlerhaft()) {
        return WAHR;
    }
    return vergleicheText(op, a, b.getText());
}

ValidType vergleicheString(const int& op, const OXAString& a, const OXAString& b)
{
    if (a.isUnbekannt() || a.isFehlerhaft() || b.isUnbekannt() || b.isFehlerhaft()) {
        return WAHR;
    }
    return vergleicheText(op, a.getText(), b.getText());
}

ValidType vergleicheMuster(const int& op, const OXAString& wert, const std::string& muster)
{
    if (!wert.hasWert()) {
        return WAHR;
    }
    Matcher matcher(getPattern(muster), wert.getText());
    const bool passt = matcher.matches();
    // A match is the violation for all codes but 12, where it is the outcome the rule wants. An
    // unknown code therefore does not throw here, unlike in the other comparisons.
    if (op == vergleich::kPasstNicht) {
        return passt ? WAHR : FALSCH;
    }
    return passt ? FALSCH : WAHR;
}

} // namespace korvelrules_51_0
