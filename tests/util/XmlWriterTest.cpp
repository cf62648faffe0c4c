/*
 * Pins down the exact text XmlStreamWriter produces, the misuse it refuses, and that its output
 * can be read back. The writer appends to a string owned by the caller, which must therefore
 * outlive it. A start tag stays open for attributes and namespace declarations until content, a
 * child or an end call closes it, so the order of calls decides what is legal. Most expectations
 * come from tables of small step functions, while the last test feeds the output to queryXml and
 * compares the values.
 */
#include "util/xml/XmlStreamWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

using namespace tavo::util::xml;
using ::testing::ElementsAre;

namespace {

// Runs the steps on a new writer and returns what they appended. No flush is called, so the text
// has to be in the string by the time the steps return. Indentation is off unless asked for, which
// keeps line breaks out of the expected strings.
std::string written(const std::function<void(XmlStreamWriter&)>& steps, bool indent = false)
{
    std::string out;
    XmlStreamWriter writer(out, "UTF-8", indent);
    steps(writer);
    return out;
}

} // namespace

TEST(XmlStreamWriter, WorkedExampleComesOutByteForByte)
{
    std::string out = "vorher|";
    XmlStreamWriter writer(out, "UTF-8", true);
    writer.setDefaultNamespace("U");
    writer.writeStartDocument();
    writer.writeStartElement("R");
    writer.writeStartElement("L");
    writer.writeTextElement("F", "a<b");
    // Empty text gives the short form <E/>, unlike a start call followed by an end call, which
    // gives a tag pair.
    writer.writeTextElement("E", "");
    writer.writeEndElement();
    // Only L was closed by hand; ending the document closes R, which is still open.
    writer.writeEndDocument();
    EXPECT_EQ(out, "vorher|<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R xmlns=\"U\">\r\n\t<L>\r\n\t\t<F>a&lt;b</F>"
                   "\r\n\t\t<E/>\r\n\t</L>\r\n</R>")
        << "appended to, never cleared, and no line break before the writer's first piece";

    std::string fresh;
    XmlStreamWriter again(fresh, "UTF-8", true);
    again.setDefaultNamespace("U");
    again.writeStartDocument();
    // With no child inside R, its end tag stays on the same line even though indentation is on.
    again.writeStartElement("R");
    again.writeEndDocument();
    EXPECT_EQ(fresh, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R xmlns=\"U\"></R>");
}

TEST(XmlStreamWriter, WritesEachConstructExactly)
{
    struct Case {
        const char* what;
        std::function<void(XmlStreamWriter&)> steps;
        std::string expected;
    };
    // Escaping depends on the place. Double quotes become &quot; in attributes but stay in
    // content. A comment can't hold two dashes in a row or end in one, so a space goes after such
    // a dash: b---c- becomes b- - -c- plus a space. CDATA can't contain its own terminator, so ]]>
    // is cut after the brackets and the > opens a second section.
    const Case cases[] = {
        {"start then end is never an empty tag", [](XmlStreamWriter& w) { w.writeStartElement("a"); w.writeEndElement(); },
         "<a></a>"},
        {"attribute escaping", [](XmlStreamWriter& w) { w.writeEmptyElement("a"); w.writeAttribute("v", "a\"&'<>"); },
         "<a v=\"a&quot;&amp;'&lt;&gt;\""},
        {"content escaping keeps quotes",
         [](XmlStreamWriter& w) { w.writeTextElement("a", "x&y\"'>"); }, "<a>x&amp;y\"'&gt;</a>"},
        {"comment breaks double dashes and a trailing dash",
         [](XmlStreamWriter& w) { w.writeComment("a-->b---c-"); }, "<!--a- -&gt;b- - -c- -->"},
        {"processing-instruction data", [](XmlStreamWriter& w) { w.writeProcessingInstruction("t", "x?>y"); },
         "<?t x?&gt;y?>"},
        {"target only", [](XmlStreamWriter& w) { w.writeProcessingInstruction("t"); }, "<?t?>"},
        {"CDATA split", [](XmlStreamWriter& w) { w.writeCData("a]]>b"); }, "<![CDATA[a]]]]><![CDATA[>b]]>"},
        {"CDATA closes the open start tag",
         [](XmlStreamWriter& w) { w.writeStartElement("a"); w.writeCData("x"); }, "<a><![CDATA[x]]>"},
        {"raw closes the open start tag unescaped",
         [](XmlStreamWriter& w) { w.writeStartElement("a"); w.writeRaw("<b>&</b>"); w.writeEndElement(); },
         "<a><b>&</b></a>"},
        {"DTD", [](XmlStreamWriter& w) { w.writeDTD("a"); }, "<!DOCTYPE a>"},
        {"end document with nothing open", [](XmlStreamWriter& w) { w.writeEndDocument(); }, ""},
        {"end document closes an empty tag",
         [](XmlStreamWriter& w) { w.writeEmptyElement("a"); w.writeEndDocument(); }, "<a/>"},
        {"optional text element", [](XmlStreamWriter& w) { w.writeOptionalTextElement("a", ""); w.writeOptionalTextElement("b", "1"); },
         "<b>1</b>"},
        {"prefixed element and attribute",
         [](XmlStreamWriter& w) {
             w.setPrefix("p", "urn:p");
             w.writeStartElement("urn:p", "a");
             // The declaration has to be written while the start tag of p:a is still open, before
             // any child or text.
             w.writeNamespace("p", "urn:p");
             w.writeAttribute("urn:p", "x", "1");
             // With an explicit empty prefix the URI needs no registration: urn:x was never passed
             // to setPrefix, yet this gives a plain y instead of an exception.
             w.writeAttribute("", "urn:x", "y", "2");
             w.writeEmptyElement("urn:p", "b");
             w.writeEndDocument();
         },
         "<p:a xmlns:p=\"urn:p\" p:x=\"1\" y=\"2\"><p:b/></p:a>"},
        {"empty prefix writes no colon",
         [](XmlStreamWriter& w) { w.writeStartElement("", "a", "urn:x"); w.writeEmptyElement("", "urn:x", "b"); w.writeEndDocument(); },
         "<a><b/></a>"},
        {"default namespace declared once",
         [](XmlStreamWriter& w) {
             w.setDefaultNamespace("urn:d");
             w.writeStartElement("urn:d", "a");
             // The child is in scope of the declaration on a, so repeating xmlns here would be
             // redundant and is expected not to happen.
             w.writeStartElement("b");
             w.writeEndDocument();
         },
         "<a xmlns=\"urn:d\"><b></b></a>"},
        {"already declared default namespace",
         [](XmlStreamWriter& w) {
             w.setDefaultNamespace("urn:d");
             // For a fragment placed where the namespace is already in force: urn:d still resolves
             // to no prefix, but xmlns is left out.
             w.setDefaultNamespaceDeclared(true);
             w.writeTextElement("urn:d", "a", "1");
         },
         "<a>1</a>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.steps), c.expected) << c.what;
    }
}

TEST(XmlStreamWriter, IndentationPutsTagsOnLinesButKeepsTextInline)
{
    const std::string out = written(
        [](XmlStreamWriter& w) {
            w.writeStartElement("a");
            w.writeStartElement("F");
            // Text keeps the end tag of F on its line, since a break there would become part of
            // the element's value.
            w.writeCharacters("text");
            w.writeEndElement();
            // Raw text gets no line break of its own. The end tag of a still moves to a new line,
            // because a has the child element F.
            w.writeRaw("<raw/>");
            w.writeEndElement();
        },
        true);
    EXPECT_EQ(out, "<a>\r\n\t<F>text</F><raw/>\r\n</a>");
    // Without indentation not even the XML declaration is followed by a break.
    const std::string flat = written([](XmlStreamWriter& w) {
        w.writeStartDocument();
        w.writeStartElement("a");
        w.writeTextElement("b", "1");
        w.writeEndDocument();
    });
    EXPECT_EQ(flat.find_first_of("\r\n\t"), std::string::npos);
}

TEST(XmlStreamWriter, RefusesMisuseWithItsTexts)
{
    struct Case {
        std::function<void(XmlStreamWriter&)> steps;
        std::string message;
    };
    // Having an open element is not enough for an attribute: in the second case the text has
    // already closed the start tag of a. An unregistered URI is refused, and so is one registered
    // under the empty prefix, which the lookup does not accept as a match.
    const Case cases[] = {
        {[](XmlStreamWriter& w) { w.writeAttribute("a", "1"); },
         "Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist"},
        {[](XmlStreamWriter& w) { w.writeStartElement("a"); w.writeCharacters("x"); w.writeNamespace("p", "u"); },
         "Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist"},
        {[](XmlStreamWriter& w) { w.writeStartElement("urn:unknown", "a"); }, "Namensraum nicht gefunden"},
        {[](XmlStreamWriter& w) { w.setPrefix("", "urn:e"); w.writeEmptyElement("urn:e", "a"); },
         "Namensraum nicht gefunden"},
        {[](XmlStreamWriter& w) { w.writeEndElement(); },
         "Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element."},
    };
    for (const Case& c : cases) {
        // A new writer per case keeps an element left open by one misuse from affecting the next.
        std::string out;
        XmlStreamWriter writer(out, "UTF-8", false);
        try {
            c.steps(writer);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception, expected " << c.message;
        } catch (const XmlStreamWriterException& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(XmlStreamWriter, OutputReadBackGivesTheOriginalValues)
{
    // Each value strains a different rule: markup characters, both kinds of quotes, a tab,
    // multi-byte UTF-8, the terminators of CDATA, comments and processing instructions, and
    // nothing at all. The tab matters most in the attribute, where XML parsers normally turn a
    // literal one into a space.
    const std::string values[] = {"a<b>&c", "\"quoted\" 'single'", "tab\there", "M\xC3\xBCller \xE2\x82\xAC",
                                  "]]> and --> and ?>", ""};
    std::string out;
    XmlStreamWriter writer(out, "UTF-8", true);
    writer.setDefaultNamespace("urn:round");
    writer.writeStartDocument();
    writer.writeStartElement("root");
    for (const std::string& value : values) {
        writer.writeStartElement("v");
        // The attribute comes before the characters, which would close the start tag.
        writer.writeAttribute("attr", value);
        writer.writeCharacters(value);
        writer.writeEndElement();
        writer.writeStartElement("c");
        writer.writeCData(value);
        writer.writeEndElement();
    }
    // The dashes must be broken up by the writer, or the document would not be well-formed and the
    // query below would report an error.
    writer.writeComment("-- kein Wert --");
    writer.writeEndDocument();

    XmlQuery root;
    // addChild returns the index under which getValues later finds that query's results. The paths
    // carry no prefix, yet they match elements in the default namespace urn:round.
    const int text = root.addChild(XmlQuery("root/v", -1));
    const int attr = root.addChild(XmlQuery("root/v/@attr", -1));
    const int cdata = root.addChild(XmlQuery("root/c", -1));
    XmlResultSet result;
    queryXml(result, out.data(), out.size(), root, "", nullptr, "UTF-8");
    ASSERT_FALSE(result.hasError()) << result.getErrorMessage() << "\n" << out;
    // Comparing whole vectors also checks document order and that the empty value yields an entry
    // of its own; dropping it would leave five values instead of six.
    const std::vector<std::string> expected(std::begin(values), std::end(values));
    EXPECT_EQ(result.getValues(text), expected);
    EXPECT_EQ(result.getValues(attr), expected);
    EXPECT_EQ(result.getValues(cdata), expected);
}
