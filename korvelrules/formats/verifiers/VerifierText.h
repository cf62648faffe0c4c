#pragma once
// Small text helpers shared by the verifiers.

#include <string>

namespace korvelrules_51_0 {

// Strict integer read: an optional sign followed by decimal digits only, fitting into
// 64 bits. Anything else, the empty text included, fails.
bool parseStrictInteger(const std::string& text, long long& out);

// True when the text is not empty and holds only '0' to '9'.
bool isDigitText(const std::string& text);

} // namespace korvelrules_51_0
