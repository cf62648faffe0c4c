// Finding element contents by a light scan, and the envelope query that leaves them to another reader.
#include "util/xml/ElementContents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/SameXmlResults.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

using namespace tavo::util::xml;

namespace {

// The flag beside a name says which siblings count: true takes just the first element of that
// name, false takes every one. So a second DatenTeil is passed over, while each Nutzdatenblock in
// the first is searched, and one block may yield several Nutzdaten. The names carry no prefix, yet
// a prefixed k:Nutzdaten matches too.
const std::vector<ContentPathStep> kPayloadPath{
    {"Korvel", true}, {"DatenTeil", true}, {"Nutzdatenblock", false}, {"Nutzdaten", false}};

// Runs the light scan and cuts the found ranges out of the text, so that tests compare strings
// instead of offsets. The verdict goes to found, apart from the texts: an empty list with found
// true means that nothing lies on the path, while found false means that the scan gave up. Offsets
// count bytes from the start of the buffer, a byte order mark included.
std::vector<std::string> contents(const std::string& xml, bool& found, std::size_t maxDepth = 256)
{
    std::vector<SourceRange> ranges;
    found = findElementContents(xml.data(), xml.size(), kPayloadPath, maxDepth, ranges);
    std::vector<std::string> texts;
    for (const SourceRange& range : ranges) {
        texts.push_back(xml.substr(range.offset, range.length));
    }
    return texts;
}

// The argument goes in unescaped right behind a fixed header, as a child of the block. It may
// therefore hold several elements or deliberately broken markup.
std::string block(const std::string& nutzdaten)
{
    return "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T</NutzdatenTicket></NutzdatenHeader>" +
           nutzdaten + "</Nutzdatenblock>";
}

// The declaration and its line break take 39 bytes, so substr(39) on the result starts at the
// Korvel tag. The default namespace urn:k also covers the payload elements, unless they declare
// one of their own.
std::string delivery(const std::string& bloecke)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvel xmlns=\"urn:k\"><TransferHeader/><DatenTeil>" + bloecke +
           "</DatenTeil></Korvel>";
}

} // namespace

TEST(ElementContents, FindsThePayloadsOfTheFirstDatenTeilInOrder)
{
    // Each false end tag sits where it is not markup: in a comment, a CDATA section and an
    // instruction. The bracket in the quoted value must not end its tag, and the real inner
    // Nutzdaten must be paired with its own end tag, or the payload would be cut short. The line
    // breaks at both ends belong to the content.
    const std::string first = "\r\n<Q71 a='x>y' b=\"--&gt;\"><!-- </Nutzdaten> --><![CDATA[</Nutzdaten>]]><?p </Nutzdaten>?>"
                              "<Nutzdaten>inner</Nutzdaten><E1>1</E1></Q71>\r\n";
    // The second payload has a prefix and a space before the closing bracket of its end tag, and
    // still counts. The Nutzdaten under Other lies off the path, so two contents come back from
    // three blocks of markup. The comment and the instruction after the root are allowed.
    const std::string xml = "\xEF\xBB\xBF" + delivery(block("<Nutzdaten>" + first + "</Nutzdaten>") +
                                                      block("<k:Nutzdaten xmlns:k=\"urn:k\">2</k:Nutzdaten >") +
                                                      "<Other><Nutzdaten>no</Nutzdaten></Other>") +
                            "<!-- after --><?pi?>";
    bool found = false;
    EXPECT_EQ(contents(xml, found), (std::vector<std::string>{first, "2"}));
    EXPECT_TRUE(found);

    const std::string second = "<Korvel><DatenTeil>" + block("<Nutzdaten>1</Nutzdaten>") + "</DatenTeil><DatenTeil>" +
                               block("<Nutzdaten>2</Nutzdaten>") + "</DatenTeil></Korvel>";
    EXPECT_EQ(contents(second, found), std::vector<std::string>{"1"}) << "only the first DatenTeil";
    EXPECT_TRUE(found);

    EXPECT_EQ(contents("<Anders><DatenTeil>" + block("<Nutzdaten>1</Nutzdaten>") + "</DatenTeil></Anders>", found),
              std::vector<std::string>());
    EXPECT_TRUE(found) << "no payload is a finding, not a failure";
}

// Not every text here is malformed. A document type before the root, version 1.1 and an empty
// payload are legal XML that the scan declines all the same. An empty payload would give a range
// of length 0, which queryXmlSkipping refuses with an exception.
TEST(ElementContents, GivesUpWhereItCannotVouchForItsRanges)
{
    const std::string ok = "<Nutzdaten>1</Nutzdaten>";
    // The unclosed comment, CDATA section and instruction swallow all the end tags behind them, so
    // the scan runs into the end of the text while still inside the construct. The last two cases
    // are well-formed and differ from the accepted text only in that nothing stands between the
    // payload's tags.
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"DocumentType", "<!DOCTYPE Korvel>" + delivery(block(ok)).substr(39)},
        {"DocumentTypeInside", delivery(block("<Nutzdaten><!DOCTYPE x></Nutzdaten>"))},
        {"Version11", "<?xml version=\"1.1\"?><Korvel/>"},
        {"NoVersion", "<?xml encoding=\"UTF-8\"?><Korvel/>"},
        {"UnclosedDeclaration", "<?xml version=\"1.0\""},
        {"MismatchedEndTag", delivery(block("<Nutzdaten><a></b></Nutzdaten>"))},
        {"EndTagWithoutStart", "<Korvel></Korvel></x>"},
        {"UnclosedRoot", "<Korvel><DatenTeil>"},
        {"SecondRoot", "<Korvel/><Korvel/>"},
        {"NoRoot", "<!-- nur -->"},
        {"UnclosedComment", delivery(block("<Nutzdaten><!-- </Nutzdaten>"))},
        {"UnclosedCData", delivery(block("<Nutzdaten><![CDATA[ </Nutzdaten>"))},
        {"UnclosedInstruction", delivery(block("<Nutzdaten><?p </Nutzdaten>"))},
        {"LessThanInAttribute", delivery(block("<Nutzdaten><a b=\"<\"/></Nutzdaten>"))},
        {"UnclosedValue", delivery(block("<Nutzdaten><a b=\"1/></Nutzdaten>"))},
        {"UnclosedTag", "<Korvel"},
        {"NoName", "<Korvel>< a/></Korvel>"},
        {"LoneLessThanAtTheEnd", "<Korvel/><"},
        {"EmptyPayloadTag", delivery(block("<Nutzdaten/>"))},
        {"EmptyPayload", delivery(block("<Nutzdaten></Nutzdaten>"))},
    };
    for (const auto& fall : cases) {
        bool found = true;
        contents(fall.xml, found);
        EXPECT_FALSE(found) << fall.name;
    }
    // The counter-check: the same wrapping around a payload of one character is accepted, so the
    // refusals above come from the cases and not from the helpers.
    bool found = false;
    contents(delivery(block(ok)), found);
    EXPECT_TRUE(found);
}

TEST(ElementContents, DepthLimitCountsEveryElement)
{
    // Korvel, DatenTeil, Nutzdatenblock, NutzdatenHeader/Nutzdaten and the payload's levels.
    std::string tief;
    // Ten nested elements below Nutzdaten, itself at level 4, put the deepest one at level 4 + 10
    // = 14. The limit is the greatest depth still allowed: 14 is just enough, 13 is one short.
    for (int k = 0; k < 10; ++k) {
        tief = "<e>" + tief + "</e>";
    }
    const std::string xml = delivery(block("<Nutzdaten>" + tief + "</Nutzdaten>"));
    bool found = false;
    contents(xml, found, 14);
    EXPECT_TRUE(found);
    contents(xml, found, 13);
    EXPECT_FALSE(found);
}

namespace {

// The query the envelope tests share. Results are addressed by position, so the order of the
// addChild calls is part of the contract: in a block the header is 0 and Nutzdaten is 1, and in
// the header the version is 0, the ticket 1 and the recipient's id 2. Reordering them would make
// getValue(1) and getRawValues(1) in the tests read something else.
struct Query {
    XmlQuery root;
    int block = 0;
    int datenTeil = 0;
    Query()
    {
        XmlQuery header("NutzdatenHeader", -1);
        header.addChild(XmlQuery("@version", -1));
        header.addChild(XmlQuery("NutzdatenTicket[1]", -1));
        header.addChild(XmlQuery("Empfaenger[1]/@id", -1));
        XmlQuery blockQuery("/Korvel[1]/DatenTeil[1]/Nutzdatenblock", -1);
        blockQuery.addChild(header);
        blockQuery.addChild(XmlQuery("Nutzdaten", -1));
        // addChild returns the child's position, which getResultSets and takeResultSets expect
        // later.
        block = root.addChild(blockQuery);
        // This element encloses all the blocks, so its match stays open while payloads inside it
        // are skipped or handed on, and its end must still be placed correctly.
        datenTeil = root.addChild(XmlQuery("/Korvel[1]/DatenTeil[1]", -1));
    }
};

} // namespace

TEST(QueryXmlSkipping, FindsWhatTheFullScanFindsOnTheSameBuffer)
{
    const std::string header = "<NutzdatenHeader version=\"11\"><NutzdatenTicket>T&amp;1</NutzdatenTicket>"
                               "<Empfaenger id=\"F\">9198</Empfaenger></NutzdatenHeader>";
    // The payload holds a NutzdatenHeader of its own with version 99. It is not a direct child of
    // the block, so neither scan may take it for the block's header.
    const std::string payload = "<Q71 xmlns=\"urn:q\" xmlns:p=\"urn:p\" version=\"2023\"><p:E>1</p:E>"
                                "<NutzdatenHeader version=\"99\"/></Q71>";
    const std::string body = "<Korvel xmlns=\"urn:k\" version=\"11\">\n<DatenTeil>\n<Nutzdatenblock>" + header +
                             "<Nutzdaten>" + payload + "</Nutzdaten></Nutzdatenblock>\n<Nutzdatenblock>" + header +
                             "<Nutzdaten xmlns:n=\"urn:n\">\n x \n</Nutzdaten></Nutzdatenblock></DatenTeil></Korvel>";
    // The three starts shift every offset by 0, 3 or 40 bytes: nothing, a byte order mark, or a
    // declaration of 38 bytes with its line break. An offset counted from the wrong place would
    // show up in the row comparison.
    for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF"),
                                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")}) {
        std::string xml = start + body;
        // The order matters: the second pass changes xml in place, so the plain line breaks have
        // to be tested first.
        for (bool crlf : {false, true}) {
            if (crlf) {
                // The search resumes two places on, behind the inserted carriage return and the
                // line feed it had found. With a line feed at 5, the return goes to 5, the feed
                // moves to 6 and the search goes on at 7. Resuming at 6 would find the same feed
                // again and never end.
                for (std::size_t at = xml.find('\n'); at != std::string::npos; at = xml.find('\n', at + 2)) {
                    xml.insert(at, "\r");
                }
            }
            std::vector<SourceRange> skipped;
            // The ranges are found anew in each pass, because the inserted characters move them.
            // Both asserts must hold before skipped[0] is used below.
            ASSERT_TRUE(findElementContents(xml.data(), xml.size(), kPayloadPath, 256, skipped));
            ASSERT_EQ(skipped.size(), 2u);
            const Query q;
            XmlResultSet full;
            queryXml(full, xml.data(), xml.size(), q.root, "", nullptr, "UTF-8");
            XmlResultSet skipping;
            queryXmlSkipping(skipping, xml.data(), xml.size(), q.root, skipped, "UTF-8");
            ASSERT_FALSE(full.hasError()) << full.getErrorMessage();
            ASSERT_FALSE(skipping.hasError()) << skipping.getErrorMessage();
            EXPECT_TRUE(q71support::sameRows(full.getEntries(), skipping.getEntries())) << start.size() << crlf;
            EXPECT_EQ(skipping.hasEncodingDeclaration(), full.hasEncodingDeclaration());
            const std::vector<XmlResultSet> blocks = skipping.getResultSets(q.block);
            ASSERT_EQ(blocks.size(), 2u);
            // The raw value points into the scanned buffer itself and not into a copy, so xml has
            // to outlive the use of raw values. It starts at the first byte of the skipped
            // content.
            EXPECT_EQ(blocks[0].getRawValues(1).front().data, xml.data() + skipped[0].offset);
            // Result set 0 of the block is its header and value 1 there is the ticket. Getting T&1
            // from T&amp;1 shows that references outside the skipped ranges are still resolved.
            EXPECT_EQ(blocks[0].getResultSet(0).getValue(1), "T&1");
        }
    }
}

TEST(QueryXmlSkipping, LeavesTheSkippedContentUnchecked)
{
    const std::string xml = delivery(block("<Nutzdaten><a></b>&nix;</Nutzdaten>"));
    // The range is set by hand, since the light scan would give up on the mismatched end tag. It
    // covers the 12 bytes between the payload's tags: 3 for the start tag, 4 for the end tag and 5
    // for the undefined reference.
    const SourceRange inhalt{xml.find("<a>"), std::string("<a></b>&nix;").size()};
    const Query q;
    XmlResultSet result;
    queryXmlSkipping(result, xml.data(), xml.size(), q.root, {inhalt}, "UTF-8");
    EXPECT_FALSE(result.hasError()) << result.getErrorMessage();
    // The full scan reads the same bytes and must stumble over them, which proves that the error
    // was there to be found and that the first scan passed it by.
    queryXml(result, xml.data(), xml.size(), q.root, "", nullptr, "UTF-8");
    EXPECT_TRUE(result.hasError());
}

TEST(QueryXmlSkipping, RefusesRangesOutOfOrderOrOutOfTheText)
{
    const std::string xml = delivery(block("<Nutzdaten>12</Nutzdaten>"));
    const std::size_t at = xml.find("12");
    const Query q;
    // In turn: a range that starts before the previous one has ended, an empty one, one that
    // begins inside the text but runs past its end, and one that begins behind the end. Bad ranges
    // are a caller's mistake and are thrown, whereas bad XML is reported through hasError.
    for (const std::vector<SourceRange>& ranges :
         {std::vector<SourceRange>{{at, 1}, {at, 1}}, std::vector<SourceRange>{{at, 0}},
          std::vector<SourceRange>{{at, xml.size()}}, std::vector<SourceRange>{{xml.size() + 1, 1}}}) {
        XmlResultSet result;
        EXPECT_THROW(queryXmlSkipping(result, xml.data(), xml.size(), q.root, ranges, "UTF-8"), std::invalid_argument);
    }
}

TEST(QueryXmlSkipping, APlanServesManyScansAndThreadsAlike)
{
    const Query q;
    const XmlQueryPlan plan(q.root);
    std::vector<std::string> texts;
    // The texts hold one, two and three blocks, so the number of rows changes from scan to scan.
    // Anything a plan kept from an earlier scan would show in the next one.
    for (int blocks = 1; blocks <= 3; ++blocks) {
        std::string bloecke;
        for (int k = 0; k < blocks; ++k) {
            bloecke += block("<Nutzdaten><Q71 n=\"" + std::to_string(k) + "\"/></Nutzdaten>");
        }
        texts.push_back(delivery(bloecke));
    }
    // The plan's scans record what scans compiling the query anew record, round after round.
    const auto scanAll = [&] {
        bool same = true;
        for (int round = 0; round < 20; ++round) {
            for (const std::string& xml : texts) {
                std::vector<SourceRange> skipped;
                // The verdict is not looked at here, but a failed finding would not go unnoticed:
                // each text has at least one block, and the number of blocks must equal the number
                // of ranges.
                findElementContents(xml.data(), xml.size(), kPayloadPath, 256, skipped);
                XmlResultSet fresh;
                queryXmlSkipping(fresh, xml.data(), xml.size(), q.root, skipped, "UTF-8");
                XmlResultSet planned;
                queryXmlSkipping(planned, xml.data(), xml.size(), plan, skipped, "UTF-8");
                // Once false, same stays false through all the later rounds. The result is
                // returned instead of asserted, so that each thread gives one answer and the test
                // thread judges them.
                same = same && !fresh.hasError() && fresh.getResultSets(q.block).size() == skipped.size() &&
                       q71support::sameRows(fresh.getEntries(), planned.getEntries());
            }
        }
        return same;
    };
    EXPECT_TRUE(scanAll());
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    // The threads hold references to the plan, the texts and the counter, so they must be joined
    // before these go out of scope. Nothing changes the texts or the plan any more, and the
    // counter is atomic because all four threads add to it.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] { good += scanAll() ? 1 : 0; });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(good.load(), 4);
}

namespace {

// Writes down what a forwarding scan hands on, one line per event.
class Recorder : public XmlContentForwarding, public tavoxerces::DefaultHandler
{
public:
    // Returning the recorder itself puts the parser events into the same list as the begin and end
    // lines, so their order can be checked as well. The number k counts the payloads from 0.
    tavoxerces::ContentHandler& beginContent(std::size_t k) override
    {
        events.push_back("begin " + std::to_string(k));
        return *this;
    }
    void endContent(std::size_t k) override { events.push_back("end " + std::to_string(k)); }

    void startElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const,
                      const tavoxerces::Attributes& attributes) override
    {
        std::string line = "<" + narrow(localName);
        for (XMLSize_t k = 0; k < attributes.getLength(); ++k) {
            line += " " + narrow(attributes.getQName(k)) + "=" + narrow(attributes.getValue(k));
        }
        // Attributes can be reached by position and by name, and both ways are recorded. An
        // attribute version with value 1 appears as version=1 from the walk and as version:1 from
        // the lookup. The xmlns lookup adds its words only when a declaration has slipped through,
        // which no expected list contains.
        const XMLCh* const version = attributes.getValue(u"version");
        events.push_back(line + (version != nullptr ? " version:" + narrow(version) : std::string()) +
                         (attributes.getValue(u"xmlns") != nullptr ? " xmlns visible" : ""));
    }
    void endElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const) override
    {
        events.push_back("</" + narrow(localName));
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // The text comes with a length, so it is copied by that length first. The copy supplies
        // the ending zero that narrow relies on.
        events.push_back("'" + narrow(std::u16string(chars, length).c_str()) + "'");
    }

    std::vector<std::string> events;

private:
    // Keeps the low byte of each UTF-16 unit. That is exact for ASCII, and it is enough for
    // comparing two recordings of the same document.
    static std::string narrow(const XMLCh* text)
    {
        std::string out;
        for (; *text != 0; ++text) {
            out += static_cast<char>(*text);
        }
        return out;
    }
};

std::vector<SourceRange> payloadRanges(const std::string& xml)
{
    std::vector<SourceRange> ranges;
    EXPECT_TRUE(findElementContents(xml.data(), xml.size(), kPayloadPath, 256, ranges));
    return ranges;
}

} // namespace

TEST(QueryXmlForwarding, HandsEachPayloadOnWithoutItsNamespaceDeclarations)
{
    // Q declares two namespaces and has two ordinary attributes, one of them prefixed. The
    // expected events keep the attributes, with the prefix in the name, and drop both
    // declarations.
    const std::string xml = delivery(block("<Nutzdaten><Q xmlns=\"urn:q\" xmlns:p=\"urn:p\" version=\"1\" p:a=\"2\">"
                                           "x<p:E>&amp;</p:E></Q></Nutzdaten>") +
                                     block("<Nutzdaten><R/></Nutzdaten>"));
    const std::vector<SourceRange> ranges = payloadRanges(xml);
    const Query q;
    const XmlQueryPlan plan(q.root);
    for (const bool fast : {false, true}) {
        Recorder recorder;
        XmlResultSet result;
        queryXmlForwarding(result, xml.data(), xml.size(), plan, ranges, recorder, "UTF-8", fast);
        ASSERT_FALSE(result.hasError()) << result.getErrorMessage();
        // The payload element itself is handed on too, between begin and the first child. Elements
        // appear by local name, so p:E is recorded as E.
        EXPECT_EQ(recorder.events,
                  (std::vector<std::string>{"begin 0", "<Nutzdaten", "<Q version=1 p:a=2 version:1", "'x'", "<E",
                                            "'&'", "</E", "</Q", "</Nutzdaten", "end 0", "begin 1", "<Nutzdaten",
                                            "<R", "</R", "</Nutzdaten", "end 1"}));
        // The envelope's own matches and spans are those of the plain scan.
        XmlResultSet plain;
        queryXml(plain, xml.data(), xml.size(), q.root, "", nullptr, "UTF-8");
        EXPECT_TRUE(q71support::sameRows(plain.getEntries(), result.getEntries()));
    }
}

// What lies inside a payload must bind its own prefixes, because content read alone would lack the
// envelope's bindings. The payload element's own prefix is exempt: a k:Nutzdaten whose prefix is
// bound further out is handed on without an error in other tests here.
TEST(QueryXmlForwarding, FailsWherePayloadReadAloneWouldDiffer)
{
    const Query q;
    const XmlQueryPlan plan(q.root);
    for (const std::string& xml : {
             // a prefix the envelope binds, for an element and for an attribute
             "<Korvel xmlns:p=\"urn:p\"><DatenTeil>" + block("<Nutzdaten><p:Q/></Nutzdaten>") + "</DatenTeil></Korvel>",
             "<Korvel xmlns:p=\"urn:p\"><DatenTeil>" + block("<Nutzdaten><Q p:a=\"1\"/></Nutzdaten>") +
                 "</DatenTeil></Korvel>",
             // bound on the handed-on element itself, or by a sibling that has ended
             delivery(block("<Nutzdaten xmlns:p=\"urn:p\"><p:Q/></Nutzdaten>")),
             delivery(block("<Nutzdaten><Q><G xmlns:p=\"urn:p\"/><p:E/></Q></Nutzdaten>")),
             // a document type, which the scan refuses with either scanner
             "<!DOCTYPE Korvel SYSTEM \"file:///etc/passwd\"><Korvel><DatenTeil>" +
                 block("<Nutzdaten><Q/></Nutzdaten>") + "</DatenTeil></Korvel>",
             "<!DOCTYPE Korvel [<!ENTITY e \"x\">]><Korvel><DatenTeil>" + block("<Nutzdaten><Q>&e;</Q></Nutzdaten>") +
                 "</DatenTeil></Korvel>",
         }) {
        Recorder recorder;
        XmlResultSet result;
        std::vector<SourceRange> ranges;
        // The finding is not asserted, because the light scan gives up on the two texts with a
        // document type. The forwarding scan has to report the error by itself, whatever ranges it
        // is given.
        findElementContents(xml.data(), xml.size(), kPayloadPath, 256, ranges);
        queryXmlForwarding(result, xml.data(), xml.size(), plan, ranges, recorder, "UTF-8", true);
        EXPECT_TRUE(result.hasError()) << xml;
    }
}

TEST(XmlResultSetTake, MovesTheRowsThatGetCopies)
{
    const std::string xml = delivery(block("<Nutzdaten>1</Nutzdaten>") + block("<Nutzdaten>2</Nutzdaten>"));
    const Query q;
    XmlResultSet result;
    queryXml(result, xml.data(), xml.size(), q.root, "", nullptr, "UTF-8");
    // The copies must be made first, since taking removes the rows from the result. Afterwards
    // both calls return nothing for this query.
    const std::vector<XmlResultSet> copied = result.getResultSets(q.block);
    std::vector<XmlResultSet> taken = result.takeResultSets(q.block);
    ASSERT_EQ(taken.size(), 2u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_TRUE(q71support::sameRows(copied[i].getEntries(), taken[i].getEntries()));
        EXPECT_EQ(taken[i].getValue(1), std::to_string(i + 1));
    }
    EXPECT_TRUE(result.takeResultSets(q.block).empty());
    EXPECT_TRUE(result.getResultSets(q.block).empty());
    // Positions that no query has, below or above the range, give an empty list and no exception.
    EXPECT_TRUE(result.takeResultSets(-1).empty());
    EXPECT_TRUE(result.takeResultSets(99).empty());
}

TEST(QueryXmlForwarding, ChoosesByPathTheElementsTheLightScanFinds)
{
    const std::string inner = "<Nutzdaten><Q a=\"1\">x<E/></Q></Nutzdaten>";
    const Query q;
    const XmlQueryPlan plan(q.root);
    // The expected numbers of payloads are two, one and two. In the last text the copy inside X is
    // one level too deep for the path, while the two beside it both count.
    for (const std::string& xml : {
             delivery(block(inner) + block("<k:Nutzdaten xmlns:k=\"urn:k\"><R/></k:Nutzdaten>")),
             // only the first DatenTeil counts, and only payloads on the path; a block may hold two
             "<Korvel><DatenTeil>" + block(inner) + "</DatenTeil><DatenTeil>" + block(inner) + "</DatenTeil></Korvel>",
             delivery(block("<X>" + inner + "</X>" + inner + inner)),
         }) {
        Recorder byRange;
        XmlResultSet rangeResult;
        const std::vector<SourceRange> ranges = payloadRanges(xml);
        queryXmlForwarding(rangeResult, xml.data(), xml.size(), plan, ranges, byRange, "UTF-8", true);
        Recorder byPath;
        XmlResultSet pathResult;
        // The list starts with a made-up range, so the comparison below also proves that the call
        // replaces old entries instead of adding to them.
        std::vector<SourceRange> contents{{1, 1}};
        queryXmlForwarding(pathResult, xml.data(), xml.size(), plan, kPayloadPath, byPath, contents, "UTF-8", true);
        ASSERT_FALSE(pathResult.hasError()) << pathResult.getErrorMessage();
        EXPECT_EQ(byPath.events, byRange.events) << xml;
        EXPECT_EQ(contents, ranges) << xml;
        EXPECT_TRUE(q71support::sameRows(rangeResult.getEntries(), pathResult.getEntries())) << xml;
    }
}

TEST(QueryXmlForwarding, CountsTheHandedOnElementsTowardsTheDepth)
{
    const Query q;
    const XmlQueryPlan plan(q.root);
    // The payload element is the fourth level.
    for (const int levels : {252, 253}) {
        std::string inner = "<E/>";
        // E is one level and the loop adds levels - 1 around it. With 252 that makes 4 + 252 = 256
        // levels, which still pass; with 253 it is 257, which must fail. The plain scan has to
        // draw the line at the same place.
        for (int k = 1; k < levels; ++k) {
            inner = "<T>" + inner + "</T>";
        }
        const std::string xml = delivery(block("<Nutzdaten>" + inner + "</Nutzdaten>"));
        Recorder recorder;
        XmlResultSet result;
        std::vector<SourceRange> contents;
        queryXmlForwarding(result, xml.data(), xml.size(), plan, kPayloadPath, recorder, contents, "UTF-8", true);
        XmlResultSet plain;
        queryXml(plain, xml.data(), xml.size(), q.root, "", nullptr, "UTF-8");
        EXPECT_EQ(result.hasError(), levels > 252);
        EXPECT_EQ(result.hasError(), plain.hasError());
    }
}

TEST(QueryXmlForwarding, TagPlacesGiveTheParsersOffsets)
{
    // The lean scan finds its places by walking the tags; the full parser's source offsets are
    // the reference. Every document here is well-formed, so neither scan may fail.
    const std::string header = "<NutzdatenHeader version=\"1>/\" x='a\"b'><NutzdatenTicket>T&amp;1 &gt; 0"
                               "</NutzdatenTicket ><Empfaenger id=\"F\" />\r\n</NutzdatenHeader\n>";
    // Everything that could mislead a walk over the tags: brackets and a slash in quoted values,
    // tags inside a comment, CDATA section and instruction, bare brackets in text, and nested
    // elements named like the payload.
    const std::string tricky = "<Q v='>' w=\"/>\"><!-- <Nutzdaten> </Nutzdaten> --><![CDATA[</Nutzdaten><a>]]>"
                               "<?p </Nutzdaten> > ?>a > b &lt;&#60;<E/><E a=\"1\"/><Nutzdaten>x</Nutzdaten >"
                               "<Nutzdaten/></Q>";
    // The character takes four bytes in UTF-8 but two units in UTF-16, so places counted in parsed
    // characters would drift away from byte offsets. With the loop the payload is 101 levels deep,
    // well inside the limit.
    std::string deep = "<e>\xF0\x9F\x98\x80</e>";
    for (int k = 0; k < 100; ++k) {
        deep = "<d>" + deep + "</d>";
    }
    // The element behind the payload checks that places in the envelope are still right once a
    // payload has been handed on.
    auto blockWith = [&](const std::string& nutzdaten) {
        return "<Nutzdatenblock>" + header + nutzdaten + "<Danach/></Nutzdatenblock>";
    };
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"Plain", delivery(block("<Nutzdaten><Q>1</Q></Nutzdaten>") + block("<Nutzdaten>2</Nutzdaten>"))},
        {"TagsThatHideMarkup", delivery(blockWith("<Nutzdaten>" + tricky + "</Nutzdaten>"))},
        {"MarkupAroundTheEnvelope",
         "<?xml version='1.0' encoding='UTF-8'?><?pi x?><!-- <Korvel> --><Korvel xmlns=\"urn:k\"><!-- </DatenTeil> -->"
         "<DatenTeil><?p <Nutzdatenblock>?>" +
             blockWith("<Nutzdaten><![CDATA[<x>]]><y/></Nutzdaten>") + "<![CDATA[</DatenTeil>]]></DatenTeil></Korvel>"
             "<!-- after -->\n"},
        {"ByteOrderMarkAndCrLf",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Korvel>\r\n<DatenTeil>\r\n" +
             blockWith("<Nutzdaten>\r\n<Q>\r\n1\r\n</Q>\r\n</Nutzdaten>") + "\r\n</DatenTeil>\r\n</Korvel>\r\n"},
        {"NamesBeyondAscii",
         delivery("<Nutzdatenblock><NutzdatenHeader version=\"\xC3\xA4\"><NutzdatenTicket>\xE2\x82\xAC</NutzdatenTicket>"
                  "<Gr\xC3\xB6\xC3\x9F" "e/><\xE5\x90\x8D\xE5\x89\x8D>\xF0\x9F\x98\x80</\xE5\x90\x8D\xE5\x89\x8D>"
                  "</NutzdatenHeader><Nutzdaten><\xC3\x84>1</\xC3\x84></Nutzdaten></Nutzdatenblock>")},
        {"Prefixes", "<k:Korvel xmlns:k=\"urn:k\"><k:DatenTeil><k:Nutzdatenblock><k:NutzdatenHeader version=\"1\"/>"
                     "<k:Nutzdaten><Q xmlns:q=\"urn:q\"><q:E q:a=\"1\">x</q:E></Q></k:Nutzdaten></k:Nutzdatenblock>"
                     "</k:DatenTeil></k:Korvel>"},
        {"NestedLikeNamed", delivery(block("<Nutzdaten><Nutzdaten><Nutzdaten>x</Nutzdaten></Nutzdaten></Nutzdaten>"))},
        {"DeepPayload", delivery(block("<Nutzdaten>" + deep + "</Nutzdaten>"))},
        {"EmptyPayloads", delivery(block("<Nutzdaten/>") + block("<Nutzdaten></Nutzdaten>") +
                                   block("<Nutzdaten >x</Nutzdaten>"))},
        // The parser takes the declaration's quoted values as they stand, "?>" and '<' included.
        {"DeclarationWithMarkupInItsValues",
         "<?xml version=\"1.0<?x ?><Nutzdaten>\" encoding='UTF-8'?><Korvel><DatenTeil>" +
             block("<Nutzdaten><Q>1</Q></Nutzdaten>") + "</DatenTeil></Korvel>"},
        {"EmptyEnvelopeElements", "<Korvel><TransferHeader /><DatenTeil>" + block("<Nutzdaten>1</Nutzdaten>") +
                                      "<Nutzdatenblock/></DatenTeil><DatenTeil/></Korvel>"},
    };
    const Query q;
    const XmlQueryPlan plan(q.root);
    // The two scans differ only in the last argument. Empty payloads belong to the cases although
    // findElementContents gives up on them, because choosing by path has to cope with them.
    for (const auto& fall : cases) {
        Recorder fastEvents;
        XmlResultSet fast;
        std::vector<SourceRange> fastContents;
        queryXmlForwarding(fast, fall.xml.data(), fall.xml.size(), plan, kPayloadPath, fastEvents, fastContents,
                           "UTF-8", true);
        Recorder fullEvents;
        XmlResultSet full;
        std::vector<SourceRange> fullContents;
        queryXmlForwarding(full, fall.xml.data(), fall.xml.size(), plan, kPayloadPath, fullEvents, fullContents,
                           "UTF-8", false);
        ASSERT_FALSE(full.hasError()) << fall.name << ": " << full.getErrorMessage();
        ASSERT_FALSE(fast.hasError()) << fall.name << ": " << fast.getErrorMessage();
        EXPECT_EQ(fastContents, fullContents) << fall.name;
        EXPECT_EQ(fastEvents.events, fullEvents.events) << fall.name;
        EXPECT_TRUE(q71support::sameRows(fast.getEntries(), full.getEntries())) << fall.name;
        // Without this check, two scans that both found nothing would agree and pass.
        EXPECT_FALSE(fastContents.empty()) << fall.name;
    }
}
