#pragma once
// Regular expressions of the engine and the formats. Every pattern is anchored at both
// ends and reads its subject as UTF-8, so a pattern can only ever match a whole value.

#include <string>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace korvelrules_51_0 {

class Pattern {
public:
    // Compiles with the given PCRE2 option bits plus anchoring at both ends and UTF.
    // Throws std::runtime_error "Pattern <text> nicht valide" when the text is refused.
    Pattern(const std::string& muster, unsigned int optionen);
    Pattern(const Pattern& other);
    Pattern(Pattern&& other) noexcept;
    Pattern& operator=(const Pattern& other);
    Pattern& operator=(Pattern&& other) noexcept;
    ~Pattern();

    // The compiled code; null only after the pattern was moved from.
    const pcre2_real_code_8* code() const { return code_; }

private:
    pcre2_real_code_8* code_ = nullptr;
};

// One match of a pattern against one subject. Both must outlive the matcher. Each
// matcher has match data of its own while it lives (taken from a per-thread supply and
// given back when it ends, so a match allocates no match data), so several threads may match
// one shared pattern and matchers may nest.
class Matcher {
public:
    Matcher(const Pattern& pattern, const std::string& subject);
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;
    ~Matcher();

    // True when the whole subject matches.
    bool matches();
    // Capture group i of the last successful match (0 is the whole match); the empty
    // text when i is out of range, the group took no part or nothing has matched.
    std::string group(int i) const;
    // 1 + the number of capture groups of the pattern.
    int groupCount() const { return gruppen_; }

private:
    const std::string& subject_;
    const Pattern& pattern_;
    pcre2_real_match_data_8* matchData_ = nullptr;
    int gruppen_ = 0;
    // Leading ovector pairs the last successful match set; 0 while there is none. A
    // reused block still holds the offsets of earlier matches beyond these.
    int gesetztePaare_ = 0;
    // Set once the block searched a subject long enough to have grown it much.
    bool blockFreigeben_ = false;
};

// The process-wide cache of compiled patterns for the rule operations: each distinct
// text is compiled once. The reference stays valid for the life of the process.
// Thread-safe; a text that does not compile throws and is not cached.
const Pattern& getPattern(const std::string& muster);

} // namespace korvelrules_51_0
