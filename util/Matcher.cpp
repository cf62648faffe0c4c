/*
 * Walks a compiled pattern over a subject and keeps the offsets of the last hit. find and
 * findFirst both go through search, which runs PCRE2 from offset_, copies the group offsets and
 * sets the prefix, match end and next start. The text getters cut their pieces out of the subject
 * only when asked. Pattern and subject are held by pointer and must outlive the matcher.
 */
#include "util/Matcher.h"

#include "util/Utf8.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tavo::util {

namespace {
constexpr std::size_t kUnset = static_cast<std::size_t>(PCRE2_UNSET);

// An offset kept from an earlier subject can fall inside a character of the current one: the
// search goes on from the next character boundary.
std::size_t toBoundary(std::size_t offset, const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are skipped.
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
        ++offset;
    }
    return offset;
}

std::string matchErrorText(int code)
{
    PCRE2_UCHAR buffer[512];
    const int length = pcre2_get_error_message(code, buffer, sizeof(buffer));
    return length < 0 ? std::string("unbekannter Fehler")
                      : std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}
} // namespace

Matcher::Matcher(const Pattern& pattern, const std::string& subject)
    : subject_(&subject), pattern_(&pattern),
      matchData_(pcre2_match_data_create_from_pattern(pattern.code(), nullptr))
{
    if (matchData_ == nullptr) {
        throw std::bad_alloc();
    }
}

Matcher::~Matcher()
{
    pcre2_match_data_free(matchData_);
}

bool Matcher::find()
{
    // The prefix starts at matchEnd_, not offset_, so a character stepped over after an empty
    // match still shows up. With a* on "b", the second match is empty at 1 and has the prefix "b".
    return search(matchEnd_);
}

bool Matcher::search(std::size_t previousEnd)
{
    const std::string& text = *subject_;
    if (offset_ > text.size()) {
        return false; // an empty match at the end was the last one
    }
    if (pattern_->isUtf()) {
        offset_ = toBoundary(offset_, text);
        previousEnd = toBoundary(previousEnd, text);
    }
    const int rc = pcre2_match(pattern_->code(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               offset_, 0, matchData_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    if (rc < 0) {
        throw std::runtime_error("Fehler bei der Suche mit regulaerem Ausdruck: " + matchErrorText(rc));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    const std::size_t pairs = pcre2_get_ovector_count(matchData_);
    // Filled only after a hit, so a search without one leaves the previous groups readable.
    groups_.assign(pairs, {kUnset, kUnset});
    // A positive rc is the highest group that took part plus one; the groups behind it stay
    // kUnset.
    for (std::size_t i = 0; i < pairs && i < static_cast<std::size_t>(rc == 0 ? pairs : rc); ++i) {
        groups_[i] = {ovector[2 * i], ovector[2 * i + 1]};
    }
    const std::size_t start = groups_[0].first;
    const std::size_t end = groups_[0].second;
    // If a match starts before previousEnd, the prefix becomes empty instead of reversed.
    prefixBegin_ = std::min(previousEnd, start);
    prefixEnd_ = start;
    matchEnd_ = end;
    offset_ = end;
    if (start == end) {
        // Step over one character so that an empty match cannot be found again and again.
        offset_ = end >= text.size() ? text.size() + 1
                                     : (pattern_->isUtf() ? std::min(nextCodePointOffset(end, text), text.size())
                                                          : end + 1);
    }
    return true;
}

bool Matcher::findFirst()
{
    offset_ = 0;
    return search(0);
}

bool Matcher::matches()
{
    // Only the leftmost match is tested, without trying for a longer one: a|ab on "ab" finds "a",
    // so the answer is false.
    return findFirst() && groups_[0].first == 0 && groups_[0].second == subject_->size();
}

std::string Matcher::slice(std::size_t begin, std::size_t end) const
{
    const std::size_t size = subject_->size();
    begin = std::min(begin, size);
    end = std::min(end, size);
    return begin < end ? subject_->substr(begin, end - begin) : std::string();
}

std::string Matcher::group(std::size_t index) const
{
    // groups_ is empty until the first hit, so every index then gives an empty text.
    if (index >= groups_.size() || groups_[index].first == kUnset) {
        return std::string();
    }
    return slice(groups_[index].first, groups_[index].second);
}

std::size_t Matcher::groupCount() const
{
    return pcre2_get_ovector_count(matchData_);
}

std::string Matcher::prefix() const
{
    return slice(prefixBegin_, prefixEnd_);
}

std::string Matcher::suffix() const
{
    return slice(matchEnd_, std::string::npos);
}

} // namespace tavo::util
