#pragma once

#include "util/Pattern.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tavo::util {

/// Runs a Pattern over a subject from left to right. The subject is referred to, not copied; it may
/// change between searches (its stored offsets are cut to the current text).
class Matcher
{
public:
    Matcher(const Pattern& pattern, const std::string& subject);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    /// Searches on from the end of the last match; after an empty match one code point further on.
    /// Match errors other than "no match" throw std::runtime_error.
    bool find();
    bool findFirst();
    /// The first match covers the whole subject.
    bool matches();

    /// The capture group's text; empty when it did not take part or the index is not below groupCount.
    std::string group(std::size_t index) const;
    std::size_t groupCount() const;
    /// The text between the end of the previous match (the start at first) and the current match.
    std::string prefix() const;
    /// The text after the current match; the whole subject before the first match.
    std::string suffix() const;

private:
    /// One search from offset_; the prefix of a match starts at previousEnd. A failed search changes
    /// nothing.
    bool search(std::size_t previousEnd);
    std::string slice(std::size_t begin, std::size_t end) const;

    const std::string* subject_;
    const Pattern* pattern_;
    pcre2_match_data* matchData_;
    std::size_t offset_ = 0;
    std::size_t prefixBegin_ = 0;
    std::size_t prefixEnd_ = 0;
    std::size_t matchEnd_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> groups_;
};

} // namespace tavo::util
