#pragma once

#include <cstddef>

namespace tavo::util::xml {

/// Walks the tags of a text that a parser is reading, in step with the parser's element events, and
/// tells where each tag stands in bytes. A parser that counts source offsets does so for every
/// character it reads; a scan that needs the places of a few tags only finds them here for much
/// less. The text must be in an encoding that writes every markup character as its ASCII byte
/// (UTF-8), and the parser must already have checked each tag asked for and everything before it:
/// what lies between two tags (text, comments, processing instructions, character data sections)
/// is only stepped over. Each call names the element the parser reported; a tag of another kind or
/// name there answers false, so a cursor that lost step with the parser does not go on with wrong
/// places.
class TagCursor
{
public:
    /// A tag: where its '<' stands, the offset just after its '>', and for a start tag whether it
    /// is an empty-element tag ("/>").
    struct Tag
    {
        std::size_t start = 0;
        std::size_t end = 0;
        bool empty = false;
    };

    /// A cursor on text, at offset from.
    TagCursor(const char* text, std::size_t length, std::size_t from);

    /// Moves past the next start tag, which must carry the qualified name qName.
    bool nextStart(const char16_t* qName, Tag& tag);
    /// Moves past the next end tag, which must carry the qualified name qName.
    bool nextEnd(const char16_t* qName, Tag& tag);
    /// Moves past the content of the element whose start tag was the latest and past its end tag,
    /// which must carry the qualified name qName; the elements inside are only counted.
    bool skipContent(const char16_t* qName, Tag& endTag);

private:
    // The offset of the next tag's '<' beyond anything that is no tag; length_ when there is none.
    std::size_t nextTag();
    // The offset after the XML declaration whose pseudo-attributes begin at from.
    std::size_t endOfDeclaration(std::size_t from) const;
    // Whether the name at offset at is qName, followed by what may end a name; at moves past it.
    bool matchName(const char16_t* qName, std::size_t& at) const;
    // Moves past the start tag at start, from offset from on, which is past its name.
    bool finishStart(std::size_t start, std::size_t from, Tag& tag);

    const char* text_;
    std::size_t length_;
    std::size_t at_;
    // Whether the cursor has not yet looked for a tag, so that an XML declaration may come first.
    bool atStart_ = true;
};

} // namespace tavo::util::xml
