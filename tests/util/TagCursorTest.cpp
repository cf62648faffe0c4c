// Walking the tags of a text in step with a parser's element events.
#include "util/xml/TagCursor.h"

#include <gtest/gtest.h>

#include <string>

using tavo::util::xml::TagCursor;

TEST(TagCursor, FindsEachTagPastWhatHidesMarkup)
{
    // Tag-like text sits in a comment, in attribute values, in a CDATA section and in a processing
    // instruction, so a plain search for angle brackets would stop at the wrong place.
    const std::string text = "<?xml version='1.0'?><!-- <a> --><a x='>' y=\"/>\"><![CDATA[</a>]]><?p </a>?>"
                             "t > u<b/><c >v</c></a\n>";
    TagCursor cursor(text.data(), text.size(), 0);
    TagCursor::Tag tag;
    ASSERT_TRUE(cursor.nextStart(u"a", tag));
    // The range is half-open: start is at the opening bracket and end is one past the closing one.
    EXPECT_EQ(text.substr(tag.start, tag.end - tag.start), "<a x='>' y=\"/>\">");
    EXPECT_FALSE(tag.empty);
    ASSERT_TRUE(cursor.nextStart(u"b", tag));
    EXPECT_EQ(text.substr(tag.start, tag.end - tag.start), "<b/>");
    EXPECT_TRUE(tag.empty);
    ASSERT_TRUE(cursor.skipContent(u"a", tag)) << "the content of <c>, then the end of <a>";
    EXPECT_EQ(text.substr(tag.start), "</a\n>");
    EXPECT_EQ(tag.end, text.size());
}

TEST(TagCursor, RefusesATagThatIsNotTheOneTheParserReported)
{
    const std::string text = "<a><bc>x</bc><b/></a>";
    const struct {
        const char* name;
        bool start;
        const char16_t* qName;
    } cases[] = {
        {"OtherName", true, u"x"},
        {"LongerName", true, u"abc"},
        {"PrefixOfTheName", false, u"b"},
        {"EndForStart", false, u"a"},
        {"EmptyName", true, u""},
    };
    for (const auto& fall : cases) {
        TagCursor cursor(text.data(), text.size(), 0);
        TagCursor::Tag tag;
        if (fall.start) {
            EXPECT_FALSE(cursor.nextStart(fall.qName, tag)) << fall.name;
        } else {
            // The next tag starts bc. Being a start tag with a longer name, it is refused as the
            // start of b, and neither it nor the end tag of bc behind it is an end of b or of a.
            ASSERT_TRUE(cursor.nextStart(u"a", tag));
            EXPECT_FALSE(cursor.nextStart(u"b", tag)) << fall.name;
            EXPECT_FALSE(cursor.nextEnd(fall.qName, tag)) << fall.name;
        }
    }
    // Nine bytes reach just past the opening bracket of the end tag of bc.
    TagCursor cut(text.data(), 9, 0);
    TagCursor::Tag tag;
    ASSERT_TRUE(cut.nextStart(u"a", tag));
    EXPECT_FALSE(cut.skipContent(u"a", tag)) << "the text ends inside the content";
}
