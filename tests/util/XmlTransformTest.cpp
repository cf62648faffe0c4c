/*
 * Checks replacing XML content by path, through transformXml for one fixed text and through a
 * TransformationTable for several paths at once. Expected output is compared byte for byte, so
 * markup outside the replaced content must come through untouched. In the table test, rules are
 * registered first, queryXmlDocument then fills the output, and only after that do the table's
 * positions mean anything.
 */
#include "util/xml/TransformationTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

using namespace tavo::util::xml;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

TEST(XmlTransform, ReplacesContentAtAPath)
{
    struct Case {
        std::string xml;
        std::string path;
        std::string text;
        std::string expected;
    };
    // Replacing covers the whole content, child elements included, so x<i/> becomes y while the
    // attribute keeps its single quotes. An empty b is expanded to hold the text, but an empty
    // replacement leaves <b/> as it is. Paths match local names, so a/b also finds p:a/p:b, and
    // [2] counts from one.
    const Case cases[] = {
        {"<a><b>x</b><b/></a>", "a/b", "y", "<a><b>y</b><b>y</b></a>"},
        {"<a><b></b></a>", "a/b", "y", "<a><b>y</b></a>"},
        {"<a><b>1</b><b>2</b><b>3</b></a>", "a/b[2]", "y", "<a><b>1</b><b>y</b><b>3</b></a>"},
        {"<?xml version=\"1.0\"?>\n<!-- c --><a>\n <b k='1'>x<i/></b>\n</a>", "a/b", "y",
         "<?xml version=\"1.0\"?>\n<!-- c --><a>\n <b k='1'>y</b>\n</a>"},
        {"<a><c>x</c></a>", "a/b", "y", "<a><c>x</c></a>"},
        {"<a><b/></a>", "a/b", "", "<a><b/></a>"},
        {"<p:a xmlns:p=\"urn:p\"><p:b/></p:a>", "a/b", "y", "<p:a xmlns:p=\"urn:p\"><p:b>y</p:b></p:a>"},
        {"<a><b>x</b></a>", "a/b", "1<2 & \"3\"", "<a><b>1&lt;2 &amp; \"3\"</b></a>"},
        // A match inside replaced content goes with that content.
        {"<a><a>x</a></a>", "//a", "y", "<a>y</a>"},
        {"<r><a><a/></a><a>z</a></r>", "r//a", "y", "<r><a>y</a><a>y</a></r>"},
        {"<r><b><c><b>1</b></c></b><b/></r>", "//b", "y", "<r><b>y</b><b>y</b></r>"},
        // A byte-order mark is copied, and the offsets behind it stay on the text.
        {"\xEF\xBB\xBF<a><b>x</b></a>", "a/b", "y", "\xEF\xBB\xBF<a><b>y</b></a>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(transformXml(c.xml, c.path, c.text), c.expected) << c.xml << " / " << c.path;
    }
}

TEST(XmlTransform, TransformedOutputReadsBackTheInsertedText)
{
    const std::string out = transformXml("<a><b>x</b><b/></a>", "a/b", "<&>");
    XmlResultSet result;
    queryXml(result, out.data(), out.size(), XmlQuery("a/b"), "", nullptr, "UTF-8");
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_THAT(result.getValues(0), ElementsAre("<&>", "<&>"));
}

TEST(XmlTransform, MalformedTextThrowsWithTheReadError)
{
    try {
        // The error column counts from one: <a><b>x takes columns 1 to 7 and </ takes 8 and 9, so
        // the wrong name starts at 10.
        transformXml("<a><b>x</a>", "a/b", "y");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Fehler beim Transformieren der XML-Daten (XPath: a/b): Fehler beim Einlesen der "
                               "XML-Daten in Zeile 1 Spalte 10. Nachricht: \"expected end of tag 'b'\"");
    }
}

TEST(XmlTransform, TableRecordsPositionsAndCallsCallerFunctions)
{
    class Doubler : public ITransformationFunction
    {
    public:
        std::string apply(const std::string& old) override { return old + old; }
    };
    // The table is given a plain pointer, so the function object has to outlive the transformation
    // run.
    Doubler doubler;
    TransformationTable table;
    const std::size_t fixed = table.addStatic("r/s", "S");
    const std::size_t doubled = table.add("r/d", &doubler);
    const std::string xml = "<r><d>ab</d><s>x</s><s/></r>";
    std::string out;
    XmlResultSet result;
    queryXmlDocument(result, xml.data(), xml.size(), XmlQuery(), table, &out, "", nullptr, "UTF-8");
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_EQ(out, "<r><d>abab</d><s>S</s><s>S</s></r>");
    // Positions are byte offset and length in the output, not the input. <r><d> fills bytes 0 to
    // 5, so abab starts at 6. The first x sits at 15 in the input, but its replacement lands at 17
    // because the doubled text before it is two bytes longer.
    EXPECT_THAT(table.getResults(doubled), ElementsAre(Pair(6u, 4u)));
    EXPECT_THAT(table.getResults("r/s"), ElementsAre(Pair(17u, 1u), Pair(25u, 1u)));
    EXPECT_EQ(table.getResults(fixed), table.getResults("r/s"));
    EXPECT_TRUE(table.getResults("r/none").empty());
    for (const auto& position : table.getResults("r/s")) {
        EXPECT_EQ(out.substr(position.first, position.second), "S");
    }
}
