#pragma once
// The comparisons of the rules. The generated code passes the relation whose truth
// would violate its rule: the answer is WAHR when that relation does not hold, FALSCH
// when it holds for certain and UNBESTIMMT when it holds only for the values at hand
// while a flag leaves room for doubt. An operand that cannot be used gives WAHR, so the
// rule stays silent. Unknown operator codes are faults of the generated code and throw
// std::runtime_error.

#include <string>

#include "korvelrules/runtime/ValidType.h"

namespace korvelrules_51_0 {

class OXADate;
class OXARationalNumber;
class OXAString;

// Operator codes shared with the generated code.
namespace vergleich {
inline constexpr int kGroesser = 0;
inline constexpr int kUngleich = 1;
inline constexpr int kKleiner = 2;
inline constexpr int kGleich = 3;
inline constexpr int kGroesserGleich = 4;
inline constexpr int kKleinerGleich = 5;
// a and b differ by more than 10, 5, 2, 1.
inline constexpr int kAbweichung10 = 8;
inline constexpr int kAbweichung5 = 9;
inline constexpr int kAbweichung2 = 10;
inline constexpr int kAbweichung1 = 11;
// The does-not-match code of the pattern test.
inline constexpr int kPasstNicht = 12;
} // namespace vergleich

ValidType vergleiche(const int& op, const OXARationalNumber& a, const OXARationalNumber& b);
// Codes 0 to 5; dates without content never violate a date rule.
ValidType vergleicheDatum(const int& op, const OXADate& a, const OXADate& b);
// Codes 1 and 3 only; an unknown or erroneous text operand gives WAHR at once.
ValidType vergleicheString(const int& op, const OXAString& a, const std::string& b);
ValidType vergleicheString(const int& op, const std::string& a, const OXAString& b);
ValidType vergleicheString(const int& op, const OXAString& a, const OXAString& b);
// Byte-wise; an empty text never satisfies a relation. Never UNBESTIMMT.
ValidType vergleicheText(const int& op, const std::string& a, const std::string& b);
// Whole-text match against a pattern of the engine's pattern cache; code 12 asks for
// "does not match", every other code for "matches". A value without content gives WAHR.
ValidType vergleicheMuster(const int& op, const OXAString& wert, const std::string& muster);

} // namespace korvelrules_51_0
