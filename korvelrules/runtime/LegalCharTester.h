#pragma once
// Tests that a value consists only of the characters and character sequences a form allows.

#include <array>
#include <string>
#include <unordered_set>

namespace korvelrules_51_0 {

class TrieNode;

class LegalCharTester {
public:
    // Both belong to the form's metadata, which outlives the tester.
    LegalCharTester(const std::unordered_set<unsigned>* erlaubteZeichen, const TrieNode* sequenzen);
    virtual ~LegalCharTester();

    // False at the first disallowed character and for invalid UTF-8.
    bool isLegal(const std::string& value) const;

private:
    bool istErlaubt(unsigned zeichen) const;

    const std::unordered_set<unsigned>* erlaubteZeichen_;
    const TrieNode* sequenzen_;
    // The answers of the set for ASCII characters, filled as they are first asked
    // (0 not yet asked, 1 allowed, -1 not allowed); a tester serves one run.
    mutable std::array<signed char, 128> ascii_{};
};

} // namespace korvelrules_51_0
