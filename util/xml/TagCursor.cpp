#include "util/xml/TagCursor.h"

#include <cstring>
#include <string_view>

namespace tavo::util::xml {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

TagCursor::TagCursor(const char* text, std::size_t length, std::size_t from)
    : text_(text), length_(length), at_(from < length ? from : length)
{
}

std::size_t TagCursor::nextTag()
{
    const std::string_view text(text_, length_);
    std::size_t at = at_;
    if (atStart_) {
        // The parser reads an XML declaration as pseudo-attributes, whose quoted values may hold
        // "?>" or '<' where its checks let them pass; the declaration ends at the first "?>" outside
        // them.
        atStart_ = false;
        if (text.compare(at, 5, "<?xml") == 0 && at + 5 < length_ && (isSpace(text_[at + 5]) || text_[at + 5] == '?')) {
            at = endOfDeclaration(at + 5);
        }
    }
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos || at + 1 >= length_) {
            return length_;
        }
        // What the parser passes over between two tags; none of it can hold a tag's end.
        const char kind = text_[at + 1];
        if (kind != '?' && kind != '!') {
            return at;
        }
        const char* close = nullptr;
        std::size_t skip = 0;
        if (kind == '?') {
            close = "?>";
            skip = 2;
        } else if (text.compare(at, 4, "<!--") == 0) {
            close = "-->";
            skip = 4;
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            close = "]]>";
            skip = 9;
        } else {
            return at;
        }
        const std::size_t end = text.find(close, at + skip);
        if (end == std::string_view::npos) {
            return length_;
        }
        at = end + std::strlen(close);
    }
}

std::size_t TagCursor::endOfDeclaration(std::size_t from) const
{
    for (std::size_t at = from; at < length_; ++at) {
        const char c = text_[at];
        if (c == '"' || c == '\'') {
            const void* close = std::memchr(text_ + at + 1, c, length_ - at - 1);
            if (close == nullptr) {
                return length_;
            }
            at = static_cast<std::size_t>(static_cast<const char*>(close) - text_);
        } else if (c == '?' && at + 1 < length_ && text_[at + 1] == '>') {
            return at + 2;
        }
    }
    return length_;
}

bool TagCursor::matchName(const char16_t* qName, std::size_t& at) const
{
    // The name as UTF-8, compared byte by byte; names are nearly always ASCII, compared at once. A
    // surrogate pair is one four-byte character. Local pointers, for the compiler must assume that
    // a char read or written through may be any member.
    const char* p = text_ + at;
    const char* const end = text_ + length_;
    for (const char16_t* c = qName; *c != 0; ++c) {
        const char32_t unit = *c;
        if (unit < 0x80) {
            if (p == end || *p != static_cast<char>(unit)) {
                return false;
            }
            ++p;
            continue;
        }
        char bytes[4];
        std::size_t count = 0;
        if (unit < 0x800) {
            bytes[count++] = static_cast<char>(0xC0 | (unit >> 6));
            bytes[count++] = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
            const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(*++c) - 0xDC00);
            bytes[count++] = static_cast<char>(0xF0 | (code >> 18));
            bytes[count++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes[count++] = static_cast<char>(0xE0 | (unit >> 12));
            bytes[count++] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (unit & 0x3F));
        }
        if (static_cast<std::size_t>(end - p) < count || std::memcmp(p, bytes, count) != 0) {
            return false;
        }
        p += count;
    }
    if (*qName == 0 || p == end) {
        return false;
    }
    at = static_cast<std::size_t>(p - text_);
    return isSpace(*p) || *p == '/' || *p == '>';
}

bool TagCursor::finishStart(std::size_t start, std::size_t from, Tag& tag)
{
    // The tag ends at the first '>' outside a quoted value.
    const char* p = text_ + from;
    const char* const end = text_ + length_;
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '"' || c == '\'') {
            p = static_cast<const char*>(std::memchr(p + 1, c, static_cast<std::size_t>(end - p - 1)));
            if (p == nullptr) {
                return false;
            }
        } else if (c == '>') {
            const std::size_t after = static_cast<std::size_t>(p - text_) + 1;
            tag = Tag{start, after, p[-1] == '/'};
            at_ = after;
            return true;
        }
    }
    return false;
}

bool TagCursor::nextStart(const char16_t* qName, Tag& tag)
{
    const std::size_t start = nextTag();
    if (start >= length_ || text_[start + 1] == '/' || text_[start + 1] == '!') {
        return false;
    }
    std::size_t at = start + 1;
    return matchName(qName, at) && finishStart(start, at, tag);
}

bool TagCursor::nextEnd(const char16_t* qName, Tag& tag)
{
    const std::size_t start = nextTag();
    if (start >= length_ || text_[start + 1] != '/') {
        return false;
    }
    std::size_t at = start + 2;
    if (!matchName(qName, at)) {
        return false;
    }
    while (at < length_ && isSpace(text_[at])) {
        ++at;
    }
    if (at >= length_ || text_[at] != '>') {
        return false;
    }
    tag = Tag{start, at + 1, false};
    at_ = at + 1;
    return true;
}

bool TagCursor::skipContent(const char16_t* qName, Tag& endTag)
{
    // The parser has checked the content, so counting start and end tags finds its end.
    std::size_t depth = 0;
    for (;;) {
        const std::size_t start = nextTag();
        if (start >= length_ || text_[start + 1] == '!') {
            return false;
        }
        if (text_[start + 1] != '/') {
            Tag inner;
            if (!finishStart(start, start + 1, inner)) {
                return false;
            }
            depth += inner.empty ? 0 : 1;
            continue;
        }
        if (depth == 0) {
            return nextEnd(qName, endTag);
        }
        // An end tag holds no '<': the search for the next tag may go on inside it.
        --depth;
        at_ = start + 2;
    }
}

} // namespace tavo::util::xml
