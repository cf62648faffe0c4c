#pragma once
// Tests that a value consists only of the characters and character sequences a form allows.

#include <array>
#include <string>
#include <unordered_set>

namespace korvelrules_51_0 {

class TrieNode;

class LegalCharTester {
public:
    // The answers of the set for the ASCII characters, 1 allowed and -1 not.
    using AsciiAntworten = std::array<signed char, 128>;

    // All belong to the form's metadata, which outlives the tester. asciiAntworten, when
    // given, holds the set's answers for ASCII computed in advance (the metadata keep them),
    // so that a run does not ask the set itself.
    LegalCharTester(const std::unordered_set<unsigned>* erlaubteZeichen, const TrieNode* sequenzen,
                    const AsciiAntworten* asciiAntworten = nullptr);
    virtual ~LegalCharTester();

    // False at the first disallowed character and for invalid UTF-8.
    bool isLegal(const std::string& value) const;

private:
    bool istErlaubt(unsigned zeichen) const;

    const std::unordered_set<unsigned>* erlaubteZeichen_;
    const TrieNode* sequenzen_;
    // The answers of the set for ASCII characters, filled as they are first asked
    // (0 not yet asked, 1 allowed, -1 not allowed); a tester serves one run.
    mutable AsciiAntworten ascii_{};
};

} // namespace korvelrules_51_0
