#include "util/xml/ElementContents.h"

#include <array>
#include <cstring>

namespace tavo::util::xml {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What ends an element's name in its start tag, as a table: names make most of the bytes scanned.
constexpr std::array<bool, 256> nameEnds()
{
    std::array<bool, 256> ends{};
    for (const unsigned char e : {' ', '\t', '\r', '\n', '>', '/'}) {
        ends[e] = true;
    }
    return ends;
}

constexpr std::array<bool, 256> kNameEnds = nameEnds();

bool endsName(char c)
{
    return kNameEnds[static_cast<unsigned char>(c)];
}

// What a start tag's scan stops at: its end, a quoted value, or markup that has no place there.
bool isTagMark(char c)
{
    return c == '>' || c == '"' || c == '\'' || c == '<';
}

std::size_t skipSpace(const char* source, std::size_t length, std::size_t at)
{
    while (at < length && isSpace(source[at])) {
        ++at;
    }
    return at;
}

bool startsWith(const char* source, std::size_t length, std::size_t at, const char* text)
{
    const std::size_t size = std::strlen(text);
    return at <= length && length - at >= size && std::memcmp(source + at, text, size) == 0;
}

// The offset of text at or after from; length when there is none.
std::size_t find(const char* source, std::size_t length, std::size_t from, const char* text)
{
    while (from < length) {
        const void* hit = std::memchr(source + from, text[0], length - from);
        if (hit == nullptr) {
            return length;
        }
        from = static_cast<std::size_t>(static_cast<const char*>(hit) - source);
        if (startsWith(source, length, from, text)) {
            return from;
        }
        ++from;
    }
    return length;
}

// The declaration's version pseudo-attribute must read 1.0: an XML 1.1 text allows and normalises
// other characters than a 1.0 content parsed apart.
bool isVersion10(const char* source, std::size_t begin, std::size_t end)
{
    const std::size_t at = find(source, end, begin, "version");
    if (at >= end) {
        return false;
    }
    std::size_t k = at + 7;
    k = skipSpace(source, end, k);
    if (k >= end || source[k] != '=') {
        return false;
    }
    ++k;
    k = skipSpace(source, end, k);
    return k + 5 <= end && (source[k] == '"' || source[k] == '\'') && source[k + 4] == source[k] &&
           std::memcmp(source + k + 1, "1.0", 3) == 0;
}

struct OpenElement
{
    std::size_t nameStart;
    std::size_t nameLength;
    std::size_t contentStart;
    // Whether the element and its ancestors match the first steps of the path.
    bool onPath;
    // Children so far named like the next step, for a step that takes the first only.
    int nextStepCount;
};

} // namespace

bool findElementContents(const char* source, std::size_t length, const std::vector<ContentPathStep>& path,
                         std::size_t maxDepth, std::vector<SourceRange>& contents)
{
    contents.clear();
    std::vector<OpenElement> open;
    std::size_t at = startsWith(source, length, 0, "\xEF\xBB\xBF") ? 3 : 0;
    if (startsWith(source, length, at, "<?xml") && at + 5 < length && isSpace(source[at + 5])) {
        const std::size_t end = find(source, length, at + 5, "?>");
        if (end >= length || !isVersion10(source, at + 5, end)) {
            return false;
        }
        at = end + 2;
    }
    bool rootSeen = false;
    int rootCount = 0;
    while (at < length) {
        const void* next = std::memchr(source + at, '<', length - at);
        if (next == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(next) - source);
        if (at + 1 >= length) {
            return false;
        }
        const char kind = source[at + 1];
        if (kind == '?' || kind == '!') {
            const char* close = kind == '?'                                 ? "?>"
                                : startsWith(source, length, at, "<!--")      ? "-->"
                                : startsWith(source, length, at, "<![CDATA[") ? "]]>"
                                                                              : nullptr;
            if (close == nullptr) {
                return false;  // a document type, or no markup at all
            }
            const std::size_t end = find(source, length, at + 2, close);
            if (end >= length) {
                return false;
            }
            at = end + std::strlen(close);
            continue;
        }
        if (kind == '/') {
            // An end tag must close the open element: its name, then space or '>'.
            if (open.empty()) {
                return false;
            }
            const OpenElement& top = open.back();
            std::size_t k = at + 2;
            if (length - k < top.nameLength || std::memcmp(source + top.nameStart, source + k, top.nameLength) != 0) {
                return false;
            }
            k = skipSpace(source, length, k + top.nameLength);
            if (k >= length || source[k] != '>') {
                return false;
            }
            if (top.onPath && open.size() == path.size()) {
                if (at == top.contentStart) {
                    return false;
                }
                contents.push_back(SourceRange{top.contentStart, at - top.contentStart});
            }
            open.pop_back();
            at = k + 1;
            continue;
        }

        const std::size_t nameStart = at + 1;
        std::size_t k = nameStart;
        while (k < length && !endsName(source[k])) {
            ++k;
        }
        const std::size_t nameLength = k - nameStart;
        if (nameLength == 0) {
            return false;
        }
        // The tag ends at the first '>' outside a quoted value; what stands between is the parser's
        // to check.
        bool empty = false;
        for (;;) {
            while (k < length && !isTagMark(source[k])) {
                ++k;
            }
            if (k >= length || source[k] == '<') {
                return false;
            }
            if (source[k] == '>') {
                empty = source[k - 1] == '/';
                ++k;
                break;
            }
            const void* close = std::memchr(source + k + 1, source[k], length - k - 1);
            if (close == nullptr) {
                return false;
            }
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(close) - source);
            // No '<' stands in a well-formed value; past one the scan would only guess.
            if (std::memchr(source + k + 1, '<', end - k - 1) != nullptr) {
                return false;
            }
            k = end + 1;
        }

        const std::size_t depth = open.size();
        if (depth + 1 > maxDepth || (depth == 0 && rootSeen)) {
            return false;
        }
        bool onPath = false;
        if (depth < path.size() && (depth == 0 || open.back().onPath)) {
            const char* name = source + nameStart;
            const void* colon = std::memchr(name, ':', nameLength);
            const char* local = colon != nullptr ? static_cast<const char*>(colon) + 1 : name;
            const std::size_t localLength = nameLength - static_cast<std::size_t>(local - name);
            const ContentPathStep& step = path[depth];
            onPath = localLength == step.name.size() && std::memcmp(local, step.name.data(), localLength) == 0;
            if (onPath && step.first) {
                int& count = depth == 0 ? rootCount : open.back().nextStepCount;
                onPath = ++count == 1;
            }
        }
        rootSeen = true;
        if (empty) {
            if (onPath && depth + 1 == path.size()) {
                return false;
            }
        } else {
            open.push_back(OpenElement{nameStart, nameLength, k, onPath, 0});
        }
        at = k;
    }
    return rootSeen && open.empty();
}

} // namespace tavo::util::xml
