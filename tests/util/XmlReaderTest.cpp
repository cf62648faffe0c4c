/*
 * Checks reading XML into result sets by a tree of path queries, together with encoding checks,
 * errors, limits and path matching. A test builds an XmlQuery tree, queryXml scans the text and
 * records matches, and XmlResultSet answers by the index addChild returned or by the path text.
 * Recorded values are spans of the caller's buffer, so the text has to outlive the result set and
 * the sets taken from it; decoding happens on access. An XmlReader passed to queryXml carries the
 * scan position from one call to the next.
 */
#include "util/xml/XmlReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "util/xml/TransformationTable.h"
#include "util/xml/XPath.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlResultSet.h"

using namespace tavo::util::xml;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, which then shows up as a failed read.
std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(Q71_TEST_DATA_DIR) + "/util/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

XmlResultSet query(const std::string& xml, const XmlQuery& root, const std::string& encoding = "UTF-8")
{
    XmlResultSet result;
    // An empty stop path and no reader: the whole text is scanned in one go.
    queryXml(result, xml.data(), xml.size(), root, "", nullptr, encoding);
    return result;
}

// Literals outlive the result sets whose spans point into them.
XmlResultSet query(const char* literal, const XmlQuery& root, const std::string& encoding = "UTF-8")
{
    XmlResultSet result;
    // strlen ends the text at the first NUL, so texts holding one need the std::string overload.
    queryXml(result, literal, std::strlen(literal), root, "", nullptr, encoding);
    return result;
}

// A temporary text would leave the result's spans dangling.
XmlResultSet query(std::string&&, const XmlQuery&, const std::string& = "UTF-8") = delete;

// Returns the undecoded bytes, with a marker for no match, so that an absent value differs from an
// empty one.
std::string rawValue(const XmlResultSet& result, int index)
{
    const char* data = nullptr;
    std::size_t length = 0;
    return result.getRawValue(index, data, length) ? std::string(data, length) : std::string("<none>");
}

// The query tree the transfer-XML reading of the plug-in frame builds.
struct DeliveryQuery {
    XmlQuery root;
    // Indices count among the children of one query: version to extra belong to the header's
    // result set, header and nutzdaten to the block's, block and datenTeil to the top one. Used
    // with the wrong set, an index answers for another query or for none.
    int block = 0;
    int datenTeil = 0;
    int header = 0;
    int nutzdaten = 0;
    int version = 0, ticket = 0, empfaenger = 0, empfaengerId = 0, produktName = 0, produktVersion = 0,
        lieferant = 0, info = 0, extra = 0;

    DeliveryQuery()
    {
        // Built from the leaves up: headerQuery has its children before it goes into blockQuery,
        // and blockQuery before root. The locals end with the constructor, so root must hold the
        // finished subtrees.
        XmlQuery headerQuery("NutzdatenHeader", -1);
        version = headerQuery.addChild(XmlQuery("@version", -1));
        ticket = headerQuery.addChild(XmlQuery("NutzdatenTicket[1]", -1));
        empfaenger = headerQuery.addChild(XmlQuery("Empfaenger[1]", -1));
        empfaengerId = headerQuery.addChild(XmlQuery("Empfaenger[1]/@id", -1));
        produktName = headerQuery.addChild(XmlQuery("Hersteller[1]/ProduktName[1]", -1));
        produktVersion = headerQuery.addChild(XmlQuery("Hersteller[1]/ProduktVersion[1]", -1));
        lieferant = headerQuery.addChild(XmlQuery("DatenLieferant[1]", -1));
        // No [1] here, so a header may give several values.
        info = headerQuery.addChild(XmlQuery("Zusatz/Info", -1));
        extra = headerQuery.addChild(XmlQuery("@extra", -1));
        XmlQuery blockQuery("/Korvel[1]/DatenTeil[1]/Nutzdatenblock", -1);
        header = blockQuery.addChild(headerQuery);
        nutzdaten = blockQuery.addChild(XmlQuery("Nutzdaten", -1));
        block = root.addChild(blockQuery);
        datenTeil = root.addChild(XmlQuery("/Korvel[1]/DatenTeil[1]", -1));
    }
};

} // namespace

TEST(XmlReaderDelivery, ReadsBlocksHeadersAndPayloadSpans)
{
    const std::string xml = readFixture("delivery.xml");
    const DeliveryQuery q;
    const XmlResultSet result = query(xml, q.root);
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_TRUE(result.hasEncodingDeclaration());
    EXPECT_EQ(result.getValueCount(q.datenTeil), 1u);

    const std::vector<XmlResultSet> blocks = result.getResultSets(q.block);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(result.getValueCount(q.block), 2u);

    const XmlResultSet first = blocks[0].getResultSet(q.header);
    ASSERT_FALSE(first.hasError());
    EXPECT_EQ(first.getValue(q.version), "11");
    // Lookup by the path text as it was given to the query.
    EXPECT_EQ(first.getValue("NutzdatenTicket[1]"), "T-0001");
    EXPECT_EQ(first.getValue(q.empfaenger), "9198");
    EXPECT_EQ(first.getValue("Empfaenger[1]/@id"), "F");
    EXPECT_EQ(first.getValue(q.produktName), "Steuer & Co");
    // The raw value still holds the reference that getValue resolves.
    EXPECT_EQ(rawValue(first, q.produktName), "Steuer &amp; Co");
    EXPECT_EQ(first.getValue(q.produktVersion), "1.2");
    EXPECT_EQ(first.getValue(q.lieferant), "M\xC3\xBCller, Anna");
    EXPECT_EQ(first.getValueCount(q.info), 2u);
    EXPECT_THAT(first.getValues(q.info), ElementsAre("erste", "zweite"));
    // An attribute written with apostrophes keeps its quotes and tab untouched.
    EXPECT_EQ(rawValue(first, q.extra), "a \"quoted\"\tvalue");

    // The payload is handed on undecoded, as a span of the caller's buffer.
    const std::string payload = "<Q71 xmlns=\"http://www.example.invalid/korvel/korvelerklaerung/ust/q71/v2023\" "
                                "version=\"2023\"><USt2A><E3000401>1&lt;2</E3000401></USt2A></Q71>";
    const char* data = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(blocks[0].getRawValue(q.nutzdaten, data, length));
    EXPECT_EQ(std::string(data, length), payload);
    // Comparing addresses, not text, proves that the payload was not copied.
    EXPECT_EQ(data, xml.data() + xml.find(payload));

    const XmlResultSet second = blocks[1].getResultSet(q.header);
    EXPECT_EQ(second.getValue(q.version), "11") << "attribute after a line break";
    EXPECT_EQ(second.getValue(q.ticket), "T-0002");
    EXPECT_EQ(second.getValue(q.empfaengerId), "L");
    // An empty element counts as one match with an empty value; an absent one, as ProduktName
    // below, counts as none. The count separates them, since getValue is empty either way.
    EXPECT_EQ(second.getValueCount(q.lieferant), 1u);
    EXPECT_EQ(second.getValue(q.lieferant), "");
    EXPECT_EQ(second.getValueCount(q.produktName), 0u);
    EXPECT_THAT(second.getValues(q.info), ElementsAre("nur eine"));
    EXPECT_EQ(blocks[1].getValueCount(q.nutzdaten), 1u);
    EXPECT_EQ(rawValue(blocks[1], q.nutzdaten), "");
}

TEST(XmlReaderDelivery, RawElementSpansTheWholeElement)
{
    const std::string xml = "<r><a x=\"1\">v<b/></a></r>";
    XmlQuery root;
    const int a = root.addChild(XmlQuery("r/a", -1));
    const int x = root.addChild(XmlQuery("r/a/@x", -1));
    const XmlResultSet result = query(xml, root);
    const char* data = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(result.getRawElement(a, 0, data, length));
    EXPECT_EQ(std::string(data, length), "<a x=\"1\">v<b/></a>");
    // An attribute match succeeds but has no element, so the span is empty.
    ASSERT_TRUE(result.getRawElement(x, 0, data, length));
    EXPECT_EQ(length, 0u);
    // Only match 0 exists; the failure tells an index past the end from an empty span.
    EXPECT_FALSE(result.getRawElement(a, 1, data, length));
}

TEST(XmlReaderDelivery, EachMatchKeepsItsOwnValueElementAndNamespaces)
{
    // The second element declares nothing between two that do, and the third binds p anew, so a
    // declaration carried over from a sibling would show.
    const std::string xml = "<r><a xmlns:p=\"u1\">1</a><a>2</a><a xmlns:q=\"u2\" xmlns:p=\"u3\">3</a></r>";
    const XmlResultSet result = query(xml, XmlQuery("r/a"));
    const std::vector<std::string> elements = {"<a xmlns:p=\"u1\">1</a>", "<a>2</a>",
                                               "<a xmlns:q=\"u2\" xmlns:p=\"u3\">3</a>"};
    const std::vector<NamespaceMap> namespaces = {{{"p", "u1"}}, {}, {{"p", "u3"}, {"q", "u2"}}};
    const std::vector<XmlSpan> values = result.getRawValues(0);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(result.getNamespaces(0), namespaces);
    for (std::size_t k = 0; k < values.size(); ++k) {
        EXPECT_EQ(std::string(values[k].data, values[k].length), std::to_string(k + 1));
        const char* data = nullptr;
        std::size_t length = 0;
        ASSERT_TRUE(result.getRawElement(0, k, data, length)) << k;
        EXPECT_EQ(std::string(data, length), elements[k]);
    }
    const char* data = nullptr;
    std::size_t length = 0;
    // Three matches have indices 0 to 2; the next two calls use query indices that do not exist
    // and get empty lists.
    EXPECT_FALSE(result.getRawElement(0, 3, data, length));
    EXPECT_TRUE(result.getRawValues(1).empty());
    EXPECT_TRUE(result.getNamespaces(-1).empty());
}

TEST(XmlQueryTree, StringConstructorMakesRootWhilePathAndLimitMakeNode)
{
    const XmlQuery root("a/b");
    // The one-argument constructor wraps its path in a root, the form queryXml is given; with a
    // limit as second argument the same path makes a bare node to add to a tree. -1 means no
    // limit.
    EXPECT_EQ(root.getPath(), "/");
    EXPECT_EQ(root.getMaxCount(), -1);
    ASSERT_EQ(root.getChildren().size(), 1u);
    EXPECT_EQ(root.getChildren()[0].getPath(), "a/b");
    EXPECT_EQ(root.getChildren()[0].getMaxCount(), -1);

    const XmlQuery node("a/b", -1);
    EXPECT_EQ(node.getPath(), "a/b");
    EXPECT_TRUE(node.getChildren().empty());

    const XmlQuery wrapped = XmlQuery::withChild(XmlQuery("c", 2));
    EXPECT_EQ(wrapped.getPath(), "/");
    ASSERT_EQ(wrapped.getChildren().size(), 1u);
    EXPECT_EQ(wrapped.getChildren()[0].getMaxCount(), 2);

    const std::string xml = "<a><b>1</b><b>2</b></a>";
    // The wrapped path is child 0, hence index 0.
    EXPECT_THAT(query(xml, root).getValues(0), ElementsAre("1", "2"));
}

TEST(XmlQueryTree, LimitsRecordedMatchesPerParentMatch)
{
    const std::string xml = "<r><g><i>1</i><i>2</i></g><g><i>3</i></g></r>";
    XmlQuery group("r/g", -1);
    // The limit counts anew for each match of the parent: each g gives one i, so 1 and 3.
    group.addChild(XmlQuery("i", 1));
    XmlQuery root;
    root.addChild(group);
    const int all = root.addChild(XmlQuery("r/g/i", -1));
    // The parent here is the root, matched once, so a limit of 1 keeps a single value from the
    // whole document.
    const int one = root.addChild(XmlQuery("r/g/i", 1));
    const XmlResultSet result = query(xml, root);
    EXPECT_THAT(result.getValues(all), ElementsAre("1", "2", "3"));
    EXPECT_THAT(result.getValues(one), ElementsAre("1"));
    const std::vector<XmlResultSet> groups = result.getResultSets(0);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_THAT(groups[0].getValues(0), ElementsAre("1"));
    EXPECT_THAT(groups[1].getValues(0), ElementsAre("3"));
}

TEST(XmlQueryTree, MatchWithoutMatchingChildrenOwnsAnEmptyRow)
{
    XmlQuery group("r/g", -1);
    const int child = group.addChild(XmlQuery("x", -1));
    XmlQuery root;
    root.addChild(group);
    const XmlResultSet result = query("<r><g/><g><x>1</x></g></r>", root);
    const std::vector<XmlResultSet> groups = result.getResultSets(0);
    // The first g holds no x but still gets a row of its own. Without it, the value 1 of the
    // second g would appear under the first.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].getValueCount(child), 0u);
    EXPECT_EQ(groups[1].getValue(child), "1");
}

TEST(XmlQueryTree, MatchesByLocalNameInAnyNamespace)
{
    // Prefixes play no part in matching: the query names carry none and still find the elements
    // with prefix k.
    const XmlResultSet result =
        query("<k:Korvel xmlns:k=\"urn:k\"><k:DatenTeil>d</k:DatenTeil></k:Korvel>", XmlQuery("Korvel/DatenTeil"));
    EXPECT_EQ(result.getValue(0), "d");
    const std::vector<NamespaceMap> namespaces =
        query("<k:Korvel xmlns:k=\"urn:k\"/>", XmlQuery("Korvel")).getNamespaces(0);
    ASSERT_EQ(namespaces.size(), 1u);
    EXPECT_EQ(namespaces[0].at("k"), "urn:k");
}

TEST(XmlQueryTree, EmptyElementsHaveOneEmptyValue)
{
    for (const std::string xml : {"<r><a/></r>", "<r><a></a></r>"}) {
        const XmlResultSet result = query(xml, XmlQuery("r/a"));
        EXPECT_EQ(result.getValueCount(0), 1u) << xml;
        EXPECT_EQ(result.getValue(0), "") << xml;
    }
}

TEST(XmlResultSetAccess, OutOfRangeAndUnmatchedQueriesAnswerEmpty)
{
    XmlQuery root;
    root.addChild(XmlQuery("r/a", -1));
    const int missing = root.addChild(XmlQuery("r/zzz", -1));
    const XmlResultSet result = query("<r><a>1</a></r>", root);
    ASSERT_FALSE(result.hasError());
    const char* data = nullptr;
    std::size_t length = 0;
    // An unmatched query, an index past the end and a negative one answer alike, without an
    // exception.
    for (int index : {missing, 7, -1}) {
        EXPECT_EQ(result.getValueCount(index), 0u);
        EXPECT_FALSE(result.hasValue(index));
        EXPECT_FALSE(result.getRawValue(index, data, length));
        EXPECT_EQ(result.getValue(index), "");
        EXPECT_TRUE(result.getValues(index).empty());
        EXPECT_TRUE(result.getResultSets(index).empty());
    }
    EXPECT_EQ(result.indexOf("r/zzz"), -1) << "an unmatched query is never found by its text";
    EXPECT_EQ(result.getValue("nicht da"), "");

    // Asking for a nested set where nothing matched gives a set with an error of its own, code 5;
    // the set it was asked from stays without error.
    const XmlResultSet none = result.getResultSet(missing);
    EXPECT_EQ(none.getErrorCode(), 5);
    EXPECT_EQ(none.getErrorMessage(), "No results");
    EXPECT_FALSE(result.hasError());
}

TEST(XmlValueDecoding, DecodesReferencesAndHandlesMarkupOnRawBytes)
{
    const std::string xml = "<a> x &amp; <b>y</b><!--c--> </a>";
    const XmlResultSet result = query(xml, XmlQuery("a"));
    EXPECT_EQ(rawValue(result, 0), " x &amp; <b>y</b><!--c--> ");
    // getValue drops comments, getValues keeps them; both keep nested tags as text and resolve
    // references.
    EXPECT_EQ(result.getValue(0), " x & <b>y</b> ");
    EXPECT_THAT(result.getValues(0), ElementsAre(" x & <b>y</b><!--c--> "));

    struct Case {
        std::string raw;
        std::string value;   // getValue
        std::string values;  // getValues
    };
    // Comments are looked for in the raw bytes, before references are resolved, so a comment
    // written with escaped brackets becomes visible text instead of vanishing. Entity names are
    // matched without regard to case. A comment that does not close takes the rest of the value
    // with it in getValue.
    const Case cases[] = {
        {"&LT;&Gt;&quot;&apos;&amp;", "<>\"'&", "<>\"'&"},
        {"&#x41;&#65;&#0000065;", "AAA", "AAA"},
        {"M&#252;ller &#x20AC;", "M\xC3\xBCller \xE2\x82\xAC", "M\xC3\xBCller \xE2\x82\xAC"},
        {"&#x1F600;", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"<![CDATA[a & b <c>]]>", "a & b <c>", "a & b <c>"},
        {"x<!-- a & b -->y", "xy", "x<!-- a & b -->y"},
        {"x<?pi a & b?>y", "xy", "x<?pi a & b?>y"},
        {"&lt;!-- x --&gt;", "<!-- x -->", "<!-- x -->"},
        {"a<!-- offen", "a", "a<!-- offen"},
    };
    for (const Case& c : cases) {
        // The last argument switches the dropping of comments and processing instructions: true is
        // what getValue shows, false what getValues shows.
        EXPECT_EQ(XmlResultSet::decode(c.raw.data(), c.raw.size(), true), c.value) << c.raw;
        EXPECT_EQ(XmlResultSet::decode(c.raw.data(), c.raw.size(), false), c.values) << c.raw;
    }
}

TEST(XmlValueDecoding, CDataAndCommentsInADocumentKeepTheValue)
{
    const std::string xml = "<r><a><![CDATA[a & b]]></a><b>1<!-- & -->2</b></r>";
    XmlQuery root;
    root.addChild(XmlQuery("r/a", -1));
    root.addChild(XmlQuery("r/b", -1));
    const XmlResultSet result = query(xml, root);
    EXPECT_EQ(result.getValue(0), "a & b");
    EXPECT_EQ(result.getValue(1), "12");
}

TEST(XmlValueDecoding, MalformedReferencesThrowParseException)
{
    // These 42 digits are refused although their value is 65, while seven digits with leading
    // zeros pass in the earlier table.
    const std::string tooManyDigits = "&#" + std::string(40, '0') + "65;";
    // The list includes a capital X, refused although entity names may be in capitals, numbers XML
    // does not permit, such as 0 and the surrogate D800, and one past 10FFFF.
    for (const std::string raw : {"&#X41;", "&unbekannt;", "&amp", "a &", "&#12a;", "&#0;", "&#xD800;",
                                  "&#x110000;", "&#99999999999999999999;", tooManyDigits.c_str()}) {
        EXPECT_THROW(XmlResultSet::decode(raw.data(), raw.size(), true), XmlResultSet::ParseException) << raw;
    }
    // No digits at all read as character 0, which is then refused.
    const std::string empty = "&#;";
    try {
        XmlResultSet::decode(empty.data(), empty.size(), true);
        FAIL() << "no exception";
    } catch (const XmlResultSet::ParseException& e) {
        EXPECT_STREQ(e.what(), "Fehler beim Aufloesen einer XML-Entitaet: Zeichen #0 nicht zulaessig bei ");
    }
}

TEST(XmlValueDecoding, ParseExceptionNamesTheQueryPath)
{
    // The parser has checked every value a read records; a result set built from other spans is
    // decoded by the same rules.
    const std::string raw = "a &bad; b";
    XmlResultEntry entry;
    entry.queryPath = std::make_shared<const std::string>("r/a");
    // The first span is the value that gets decoded; the element span stays empty because this
    // test does not ask for it.
    entry.matches.push_back(XmlMatch{XmlSpan{raw.data(), raw.size()}, XmlSpan{}, NamespaceMap()});
    const XmlResultSet result(XmlResultRow{entry}, XmlResultSet::Transcoder(), false);
    for (const std::string path : {"r/a", ""}) {
        try {
            // Access by index and by path must both throw with the path stored in the entry, not
            // with the text used for the lookup.
            path.empty() ? result.getValue(0) : result.getValue(path);
            FAIL() << "no exception";
        } catch (const XmlResultSet::ParseException& e) {
            EXPECT_EQ(e.getPath(), "r/a");
            // The message shows the text from the bad reference on.
            EXPECT_THAT(e.what(), HasSubstr("&bad; b"));
        }
    }
    EXPECT_THROW(result.getValues(0), XmlResultSet::ParseException);
}

TEST(XmlReaderEncoding, ChecksTheDeclaredEncoding)
{
    const XmlResultSet wrong =
        query("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>1</a>", XmlQuery("a"));
    // Code 1 stands for an encoding problem, and here no value is recorded.
    EXPECT_EQ(wrong.getErrorCode(), 1);
    EXPECT_EQ(wrong.getErrorMessage(),
              "Falsches Encoding der XML-Daten: \"ISO-8859-1\". Erwartetes Encoding ist \"UTF-8\"");
    EXPECT_TRUE(wrong.hasEncodingDeclaration());
    EXPECT_EQ(wrong.getValueCount(0), 0u);

    const XmlResultSet lower = query("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>1</a>", XmlQuery("a"));
    EXPECT_FALSE(lower.hasError()) << lower.getErrorMessage();
    EXPECT_TRUE(lower.hasEncodingDeclaration());

    // A declaration without an encoding counts as no encoding declaration, and the text is taken
    // as UTF-8 without complaint.
    for (const std::string xml : {"<a>1</a>", "<?xml version=\"1.0\"?><a>1</a>"}) {
        const XmlResultSet result = query(xml, XmlQuery("a"));
        EXPECT_FALSE(result.hasError()) << xml;
        EXPECT_FALSE(result.hasEncodingDeclaration()) << xml;
        EXPECT_EQ(result.getValue(0), "1");
    }

    // An empty expectation turns the comparison off; the declared ISO-8859-1 then sets no error.
    const XmlResultSet unchecked =
        query("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>1</a>", XmlQuery("a"), "");
    EXPECT_FALSE(unchecked.hasError());
    EXPECT_TRUE(unchecked.hasEncodingDeclaration());
}

TEST(XmlReaderEncoding, ByteOrderMarkLeavesSpansOnTheCallersBuffer)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><t id=\"k\">T1</t><p><x>1</x></p></r>";
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        // Case and surrounding blanks of the expected name do not matter.
        for (const std::string& expected : {std::string("UTF-8"), std::string(" utf-8 "), std::string()}) {
            const std::string xml = mark + body;
            XmlQuery root;
            const int t = root.addChild(XmlQuery("r/t", -1));
            const int id = root.addChild(XmlQuery("r/t/@id", -1));
            const int p = root.addChild(XmlQuery("r/p", -1));
            const XmlResultSet result = query(xml, root, expected);
            ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
            EXPECT_EQ(result.getValue(t), "T1") << mark.size() << expected;
            EXPECT_EQ(result.getValue(id), "k");
            const char* data = nullptr;
            std::size_t length = 0;
            ASSERT_TRUE(result.getRawValue(p, data, length));
            // find counts the three bytes of the mark, so this fails if offsets were taken from
            // the text behind it.
            EXPECT_EQ(data, xml.data() + xml.find("<x>"));
            EXPECT_EQ(std::string(data, length), "<x>1</x>");
        }
    }
}

// A second mark after the first is a character before the root element. The parser would drop
// it from its offsets, and every range would then start three bytes early.
TEST(XmlReaderEncoding, ASecondByteOrderMarkIsARefusedRead)
{
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& xml : {mark + mark + "<r><a>1</a></r>", mark + mark + mark + "<r/>"}) {
        const XmlResultSet result = query(xml, XmlQuery("r/a"), "");
        EXPECT_TRUE(result.hasError());
        EXPECT_EQ(result.getErrorCode(), 3);
        EXPECT_NE(result.getErrorMessage().find("Text ausserhalb des Wurzelelements ist nicht zulaessig."),
                  std::string::npos)
            << result.getErrorMessage();
        // transformXml reports the same refusal as an exception.
        EXPECT_THROW(transformXml(xml, "r/a", "n"), std::runtime_error);
    }
    // A mark character inside the root element is text like any other.
    const std::string markInside = mark + "<r><a>" + mark + "1</a></r>";
    const XmlResultSet inside = query(markInside, XmlQuery("r/a"), "");
    ASSERT_FALSE(inside.hasError()) << inside.getErrorMessage();
    EXPECT_EQ(inside.getValue(0), mark + "1");
}

TEST(XmlReaderEncoding, TextOfAnotherEncodingFamilyIsARefusedRead)
{
    struct Case {
        std::string xml;
        std::string expected;
        std::string message;
    };
    // The length is given because the text holds zero bytes: 2 for the mark and 2 for each of the
    // 4 characters.
    const std::string utf16le("\xFF\xFE<\0r\0/\0>\0", 10);
    const Case cases[] = {
        {utf16le, "UTF-8", "Falsches Encoding der XML-Daten: \"UTF-16LE\". Erwartetes Encoding ist \"UTF-8\""},
        {utf16le, "", "Nicht unterstuetztes Encoding der XML-Daten: \"UTF-16LE\""},
        {std::string("\xFE\xFF\0<\0r\0/\0>", 10), "", "Nicht unterstuetztes Encoding der XML-Daten: \"UTF-16BE\""},
        {std::string("<\0?\0x\0m\0l\0 \0?\0>\0<\0r\0/\0>\0", 24), "",
         "Nicht unterstuetztes Encoding der XML-Daten: \"UTF-16LE\""},
        {std::string("\xFF\xFE\0\0<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 20), "UTF-8",
         "Falsches Encoding der XML-Daten: \"UTF-32LE\". Erwartetes Encoding ist \"UTF-8\""},
        {"\xEF\xBB\xBF<r/>", "ISO-8859-1",
         "Falsches Encoding der XML-Daten: \"UTF-8\". Erwartetes Encoding ist \"ISO-8859-1\""},
    };
    for (const Case& c : cases) {
        // The encoding is recognised by its mark or, in the fourth case, by the zero bytes between
        // the characters. Even with no expectation the UTF-16 texts are refused; only the wording
        // of the message changes.
        const XmlResultSet result = query(c.xml, XmlQuery("r"), c.expected);
        EXPECT_EQ(result.getErrorCode(), 1) << c.message;
        EXPECT_EQ(result.getErrorMessage(), c.message);
        EXPECT_EQ(result.getValueCount(0), 0u);
    }
}

TEST(XmlReaderErrors, ParseErrorKeepsWhatWasRecordedBefore)
{
    const std::string xml = "<r>\n<a>1</a>\n<b>2</b>\n<c>";
    XmlQuery root;
    const int a = root.addChild(XmlQuery("r/a", -1));
    const XmlResultSet result = query(xml, root);
    EXPECT_EQ(result.getErrorCode(), 3);
    EXPECT_EQ(result.getErrorMessage(), "Fehler beim Einlesen der XML-Daten in Zeile 4 Spalte 4. Nachricht: "
                                        "\"input ended before all started tags were ended; last tag started is 'c'\"");
    // Values from before the error stay readable, so hasError has to be asked before a result is
    // taken as complete.
    EXPECT_EQ(result.getValue(a), "1");
}

TEST(XmlReaderErrors, AnExpectedEncodingWithoutConverterIsAParserFailure)
{
    // The text itself is well formed; the unknown encoding name alone makes the parser fail, which
    // is code 2 rather than 3.
    const XmlResultSet result = query("<a>1</a>", XmlQuery("a"), "X-UNBEKANNT");
    EXPECT_EQ(result.getErrorCode(), 2);
    EXPECT_EQ(result.getErrorMessage(), "Fehler beim Einlesen der XML-Daten. Code: 81 Nachricht: "
                                        "\"unable to create converter for 'X-UNBEKANNT' encoding\"");
    EXPECT_EQ(result.getValueCount(0), 0u);
    EXPECT_FALSE(result.hasEncodingDeclaration());
}

TEST(XmlReaderErrors, ReadXmlValueStopsAtTheFirstMatch)
{
    // The end tag of c closes b wrongly. Reading r/a ends before the parser gets there; reading
    // r/b runs into it.
    const std::string xml = "<r><a>erste &amp; einzige</a><b></c></r>";
    EXPECT_EQ(readXmlValue(xml, "r/a"), "erste & einzige");
    EXPECT_EQ(readXmlRawValue(xml, "r/a"), "erste &amp; einzige");
    // No match is an empty string, not an exception.
    EXPECT_EQ(readXmlRawValue("<r/>", "r/a"), "");
    try {
        readXmlValue(xml, "r/b");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Fehler beim Lesen der XML-Daten (XPath: r/b): Fehler beim Einlesen"));
    }
}

TEST(XmlReaderSecurity, RefusesDocumentTypesPromptly)
{
    const std::string marker = "GEHEIM-4711";
    const std::string secretFile = ::testing::TempDir() + "xml_reader_secret.txt";
    {
        std::ofstream out(secretFile);
        out << marker;
    }
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e0 \"ha\">";
    // Each entity repeats the one before it four times, so e11 would grow to 4^11 = 4,194,304
    // copies of "ha", about 8 MB.
    for (int k = 1; k < 12; ++k) {
        bomb += "<!ENTITY e" + std::to_string(k) + " \"" + std::string() + "&e" + std::to_string(k - 1) + ";&e" +
                std::to_string(k - 1) + ";&e" + std::to_string(k - 1) + ";&e" + std::to_string(k - 1) + ";\">";
    }
    bomb += "]><a>&e11;</a>";
    // Resolving x would put the file's content into the value of a.
    const std::string external = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secretFile + "\">]><a>&x;</a>";
    const std::string externalSubset = "<!DOCTYPE a SYSTEM \"file://" + secretFile + "\"><a>1</a>";
    // Without a subset the parser's lexical handler hears of no document type at all.
    const std::string bare = "<!DOCTYPE a><a>1</a>";
    const std::string publicId = "<?xml version=\"1.0\"?>\n<!DOCTYPE a PUBLIC \"-//x//y\" \"a.dtd\"><a>1</a>";
    for (const std::string& xml : {bomb, external, externalSubset, bare, publicId}) {
        const auto start = std::chrono::steady_clock::now();
        const XmlResultSet result = query(xml, XmlQuery("a"));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.getErrorCode(), 3) << xml;
        EXPECT_THAT(result.getErrorMessage(), HasSubstr("DOCTYPE-Deklarationen sind in den XML-Daten nicht zulaessig"));
        EXPECT_EQ(result.getValueCount(0), 0u);
        EXPECT_LT(elapsed, std::chrono::seconds(2)) << "the document type must be refused before it is expanded";
    }
    // Reached even after a failed check, as the loop uses EXPECT.
    std::remove(secretFile.c_str());
}

TEST(XmlReaderSecurity, RefusesNestingBeyondTheDepthLimit)
{
    const auto nested = [](int depth) {
        std::string xml = "<?xml version=\"1.0\"?>\n";
        for (int k = 0; k < depth; ++k) {
            xml += "<e>";
        }
        xml += "v";
        for (int k = 0; k < depth; ++k) {
            xml += "</e>";
        }
        return xml;
    };
    const std::string deepest = nested(256);
    XmlQuery root;
    // With a limit of 1 the value is v: elements are recorded as they end, and the innermost ends
    // first.
    const int descendant = root.addChild(XmlQuery("//e", 1));
    const XmlResultSet allowed = query(deepest, root);
    ASSERT_FALSE(allowed.hasError()) << allowed.getErrorMessage();
    EXPECT_EQ(allowed.getValue(descendant), "v");

    for (const int depth : {257, 100000}) {
        const std::string xml = nested(depth);
        const XmlResultSet refused = query(xml, XmlQuery("//e"));
        EXPECT_EQ(refused.getErrorCode(), 3) << depth;
        // 256 tags of three characters fill columns 1 to 768 and the 257th ends at 771, so 772 is
        // just behind the first tag too deep. The column is the same for 100000 levels, as the
        // scan stops there.
        EXPECT_THAT(refused.getErrorMessage(),
                    HasSubstr("in Zeile 2 Spalte " + std::to_string(256 * 3 + 4) +
                              ". Nachricht: \"Die XML-Daten sind tiefer als 256 Ebenen verschachtelt\""));
    }
}

TEST(XmlReaderSiblings, CountsPositionsAmongManyDistinctNames)
{
    // The first "a" holds many names; the counts of the second start again from nothing.
    std::string xml = "<r><a>";
    // This already adds one n7, so erste is the second of its name and zweite the third.
    for (int k = 0; k < 5000; ++k) {
        xml += "<n" + std::to_string(k) + "/>";
    }
    xml += "<n7>erste</n7><n7>zweite</n7></a><a><n7>dritte</n7><n9/><n7>vierte</n7></a></r>";
    XmlQuery root;
    const int second = root.addChild(XmlQuery("r/a[1]/n7[3]", -1));
    // Positions count elements of the same name: the n9 in between is skipped, and vierte is the
    // second n7 of this a.
    const int fresh = root.addChild(XmlQuery("r/a[2]/n7[2]", -1));
    const int none = root.addChild(XmlQuery("r/a[2]/n7[3]", -1));
    const XmlResultSet result = query(xml, root);
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_THAT(result.getValues(second), ElementsAre("zweite"));
    EXPECT_THAT(result.getValues(fresh), ElementsAre("vierte"));
    EXPECT_EQ(result.getValueCount(none), 0u);
}

TEST(XmlReaderSecurity, UndeclaredEntityIsAParseError)
{
    // XML predefines only lt, gt, amp, quot and apos; nbsp would need a declaration.
    const XmlResultSet result = query("<a>&nbsp;</a>", XmlQuery("a"));
    EXPECT_EQ(result.getErrorCode(), 3);
}

TEST(XmlReaderStop, StopPathEndsTheScanAndTheReaderGoesOn)
{
    const std::string xml = "<r><a>1</a><b>2</b><a>3</a></r>";
    XmlReader reader;
    XmlResultSet first;
    // The scan halts at r/b and the reader keeps its place.
    queryXml(first, xml.data(), xml.size(), XmlQuery("r/a"), "r/b", &reader, "UTF-8");
    ASSERT_FALSE(first.hasError()) << first.getErrorMessage();
    EXPECT_THAT(first.getValues(0), ElementsAre("1"));
    XmlResultSet rest;
    queryXml(rest, xml.data(), xml.size(), XmlQuery("r/a"), "", &reader, "UTF-8");
    ASSERT_FALSE(rest.hasError()) << rest.getErrorMessage();
    // Only 3: the second call goes on behind the stop in the same buffer and does not read 1
    // again.
    EXPECT_THAT(rest.getValues(0), ElementsAre("3"));
}

TEST(XmlReaderStop, ReaderStartsAfreshOnAnotherBufferAndAfterTheEnd)
{
    const std::string first = "<r><a>1</a><b>2</b><a>3</a></r>";
    const std::string second = "<s><a>9</a></s>";
    XmlReader reader;
    XmlResultSet result;
    queryXml(result, first.data(), first.size(), XmlQuery("r/a"), "r/b", &reader, "UTF-8");
    // queryXml fills the same result again below; earlier values do not stay in it.
    ASSERT_THAT(result.getValues(0), ElementsAre("1"));

    // Another buffer while the first scan could go on: the new text is read from its start.
    queryXml(result, second.data(), second.size(), XmlQuery("s/a"), "", &reader, "UTF-8");
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_THAT(result.getValues(0), ElementsAre("9"));

    // That scan ran to its end: the same buffer again is a new read, not an empty answer.
    queryXml(result, second.data(), second.size(), XmlQuery("s/a"), "", &reader, "UTF-8");
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
    EXPECT_THAT(result.getValues(0), ElementsAre("9"));
}

TEST(XPathMatching, MatchesStepsIndicesAttributesAndDescendants)
{
    struct Case {
        std::string query;
        std::vector<XPathStep> document;
        // kMatch when the query reaches exactly the document path, kInside when the path goes on
        // below a match, kNoMatch otherwise. So A against A/B is inside, while A/B against A is no
        // match.
        int expected;
    };
    // The number is the position among siblings of the same name; attributes carry -1.
    const XPathStep a1{"A", 1, XPathStep::kElement};
    const XPathStep b1{"B", 1, XPathStep::kElement};
    const XPathStep b2{"B", 2, XPathStep::kElement};
    const XPathStep x1{"X", 1, XPathStep::kElement};
    const XPathStep id{"id", -1, XPathStep::kAttribute};
    const Case cases[] = {
        {"A/B", {a1, b2}, XPath::kMatch},
        {"/A/B/", {a1, b1}, XPath::kMatch},
        {"A/B[2]", {a1, b1}, XPath::kNoMatch},
        {"A/B[2]", {a1, b2}, XPath::kMatch},
        {"A", {a1, b1}, XPath::kInside},
        {"A/B", {a1}, XPath::kNoMatch},
        {"A/@id", {a1, id}, XPath::kMatch},
        {"A/id", {a1, id}, XPath::kNoMatch},
        {"A//B", {a1, b1}, XPath::kMatch},
        {"A//B", {a1, x1, x1, b2}, XPath::kMatch},
        {"A//B", {a1, x1, b1, x1}, XPath::kInside},
        {"A//B", {a1, x1}, XPath::kNoMatch},
        {"//B", {x1, a1, b1}, XPath::kMatch},
        {"", {a1}, XPath::kInside},
        {"/", {}, XPath::kMatch},
    };
    for (const Case& c : cases) {
        XPath document;
        for (const XPathStep& step : c.document) {
            document.push(step);
        }
        EXPECT_EQ(XPath::parse(c.query).match(document), c.expected) << c.query << " against " << document.toString();
    }
}

TEST(XPathMatching, ParsesAndRendersSteps)
{
    const XPath path = XPath::parse("/A[1]//B/@id[3]");
    // The double slash is a step of its own between A and B, which makes four.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.steps()[1].kind, XPathStep::kDescendant);
    EXPECT_EQ(path.steps()[3].name, "id[3]") << "brackets of attribute steps are not interpreted";
    EXPECT_EQ(path.toString(), "/A[1]//B/@id[3]");
    // Rendering adds the leading slash, so the text need not equal the one parsed.
    EXPECT_EQ(XPath::parse("A//B").toString(), "/A//B");
    // Text behind the closing bracket is ignored.
    EXPECT_EQ(XPath::parse("E[7]x").steps()[0].index, 7);
    EXPECT_ANY_THROW(XPath::parse("E[x]"));
}

namespace {
// With this in the global locale, a stream would read 1.000 as one thousand.
struct GermanGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(XPathMatching, IndexIsReadStrictlyWhateverTheGlobalLocale)
{
    // The new locale takes ownership of the facet. The old global one is kept and put back below,
    // as the setting would reach the tests run afterwards.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanGrouping));
    EXPECT_ANY_THROW(XPath::parse("E[1.000]"));
    EXPECT_ANY_THROW(XPath::parse("E[1,5]"));
    EXPECT_EQ(XPath::parse("E[1000]").steps()[0].index, 1000);
    std::locale::global(previous);
}

TEST(XPathMatching, DeepDocumentDoesNotExhaustTheStack)
{
    XPath document;
    // Y does not occur, so the descendant step finds no place to stop in 200000 levels; a
    // recursive match with one call per level could run out of stack.
    for (int k = 0; k < 200000; ++k) {
        document.push(XPathStep{"X", 1, XPathStep::kElement});
    }
    EXPECT_EQ(XPath::parse("X//Y").match(document), XPath::kNoMatch);
}

TEST(XmlQueryTree, TrailingDescendantStepMatchesElementsAndAttributes)
{
    // The trailing double slash matches what lies below r, not r itself.
    const XmlResultSet result = query("<r><a k=\"1\">x</a><b/></r>", XmlQuery("r//"));
    EXPECT_THAT(result.getValues(0), ElementsAre("1", "x", "")) << "attributes when their tag is read";
}

TEST(XmlReaderErrors, UnknownDocumentEncodingGivesCodeOneAndKeepsTheEntries)
{
    XmlResultEntry entry;
    entry.queryPath = std::make_shared<const std::string>("a");
    // An encoding name in place of a transcoder: the lookup fails and sets code 1, but the row is
    // kept and indexOf finds its entry, although that has no match.
    const XmlResultSet result(XmlResultRow{entry}, "KEINE-SOLCHE-KODIERUNG", true);
    EXPECT_EQ(result.getErrorCode(), 1);
    EXPECT_EQ(result.getErrorMessage(), "Konnte Transcoder fuer \"KEINE-SOLCHE-KODIERUNG\" nicht initialisieren");
    EXPECT_EQ(result.indexOf("a"), 0);
    EXPECT_TRUE(result.hasEncodingDeclaration());
}
