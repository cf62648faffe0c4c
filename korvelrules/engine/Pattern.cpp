#include "korvelrules/engine/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace korvelrules_51_0 {

Pattern::Pattern(const std::string& muster, unsigned int optionen) {
    int fehlercode = 0;
    PCRE2_SIZE fehlerposition = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(muster.c_str()), PCRE2_ZERO_TERMINATED,
                          optionen | PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_UTF, &fehlercode, &fehlerposition,
                          nullptr);
    if (code_ == nullptr)
        throw std::runtime_error("Pattern " + muster + " nicht valide");
}

Pattern::Pattern(const Pattern& other) : code_(other.code_ ? pcre2_code_copy(other.code_) : nullptr) {
    if (other.code_ != nullptr && code_ == nullptr)
        throw std::bad_alloc();
}

Pattern::Pattern(Pattern&& other) noexcept : code_(std::exchange(other.code_, nullptr)) {}

Pattern& Pattern::operator=(const Pattern& other) {
    if (this == &other)
        return *this;
    Pattern kopie(other);
    std::swap(code_, kopie.code_);
    return *this;
}

Pattern& Pattern::operator=(Pattern&& other) noexcept {
    // The received code ends with the moved-from object.
    std::swap(code_, other.code_);
    return *this;
}

Pattern::~Pattern() { pcre2_code_free(code_); }

Matcher::Matcher(const Pattern& pattern, const std::string& subject)
    : subject_(subject), pattern_(pattern),
      matchData_(pattern.code() ? pcre2_match_data_create_from_pattern(pattern.code(), nullptr) : nullptr) {
    if (pattern.code() != nullptr && matchData_ == nullptr)
        throw std::bad_alloc();
}

Matcher::~Matcher() { pcre2_match_data_free(matchData_); }

bool Matcher::matches() {
    hatTreffer_ = false;
    if (pattern_.code() == nullptr)
        return false;
    const int rc = pcre2_match(pattern_.code(), reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(), 0,
                               0, matchData_, nullptr);
    if (rc < 0)
        return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    hatTreffer_ = ovector[0] == 0 && ovector[1] == subject_.size();
    return hatTreffer_;
}

std::string Matcher::group(int i) const {
    if (!hatTreffer_ || i < 0 || i >= groupCount())
        return {};
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    const PCRE2_SIZE anfang = ovector[2 * i];
    const PCRE2_SIZE ende = ovector[2 * i + 1];
    if (anfang == PCRE2_UNSET || ende < anfang)
        return {};
    return subject_.substr(anfang, ende - anfang);
}

int Matcher::groupCount() const {
    return matchData_ ? static_cast<int>(pcre2_get_ovector_count(matchData_)) : 0;
}

const Pattern& getPattern(const std::string& muster) {
    // Entries are never removed: references handed out stay valid until unload.
    static std::mutex sperre;
    static std::unordered_map<std::string, Pattern> cache;
    std::lock_guard<std::mutex> lock(sperre);
    auto gefunden = cache.find(muster);
    if (gefunden != cache.end())
        return gefunden->second;
    Pattern neu(muster, 0);
    return cache.emplace(muster, std::move(neu)).first->second;
}

} // namespace korvelrules_51_0
