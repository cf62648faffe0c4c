// The transfer-XML read of the plug-in frame: the delivery query tree over hostile bytes, with and
// without the expected encoding, and a reader that stops at every block and goes on. Every span
// the reader records must lie inside the caller's buffer; decoding a value may refuse it but
// never crash. Where the light scan finds the payload contents that the full scan reads without
// failure, the scan that skips those contents records exactly the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tests/support/SameXmlResults.h"
#include "tests/support/TransferQuery.h"
#include "util/xml/ElementContents.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

namespace {

using namespace tavo::util::xml;

// The frame's tree, and every element and attribute besides (the first fifty).
XmlQuery deliveryQuery()
{
    XmlQuery root = q71support::transferQuery();
    root.addChild(XmlQuery("//", 50));
    return root;
}

void checkSpan(const XmlSpan& span, const char* begin, std::size_t size)
{
    if (span.length == 0) {
        return;
    }
    Q71_FUZZ_CHECK(span.data >= begin && span.data <= begin + size);
    Q71_FUZZ_CHECK(span.length <= static_cast<std::size_t>(begin + size - span.data));
}

void checkEntries(const XmlResultRow& row, const char* begin, std::size_t size)
{
    for (const XmlResultEntry& entry : row) {
        for (const XmlMatch& match : entry.matches) {
            checkSpan(match.value, begin, size);
            checkSpan(match.rawElement, begin, size);
            try {
                XmlResultSet::decode(match.value.data, match.value.length, true);
                XmlResultSet::decode(match.value.data, match.value.length, false);
            } catch (const XmlResultSet::ParseException&) {
                // A malformed reference is refused.
            }
        }
        for (const XmlResultRow& child : entry.childRows) {
            checkEntries(child, begin, size);
        }
    }
}

} // namespace

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const XmlQuery root = deliveryQuery();
    const char* text = reinterpret_cast<const char*>(data);
    for (const char* encoding : {"UTF-8", ""}) {
        XmlResultSet result;
        queryXml(result, text, size, root, "", nullptr, encoding);
        checkEntries(result.getEntries(), text, size);
        for (const XmlResultSet& block : result.getResultSets(0)) {
            checkEntries(block.getEntries(), text, size);
        }
    }
    static const XmlQuery transfer = q71support::transferQuery();
    static const std::vector<ContentPathStep> payloads{
        {"Korvel", true}, {"DatenTeil", true}, {"Nutzdatenblock", false}, {"Nutzdaten", false}};
    std::vector<SourceRange> skipped;
    if (findElementContents(text, size, payloads, kMaxElementDepth, skipped) && !skipped.empty()) {
        XmlResultSet full;
        queryXml(full, text, size, transfer, "", nullptr, "UTF-8");
        XmlResultSet skipping;
        queryXmlSkipping(skipping, text, size, transfer, skipped, "UTF-8");
        // The transfer reading trusts the skipping scan where the full scan's payload spans are the
        // ranges found (the parser may drop a second byte-order mark unseen, shifting every span).
        std::vector<SourceRange> payloadSpans;
        for (const XmlResultSet& block : full.getResultSets(0)) {
            for (const XmlSpan& span : block.getRawValues(1)) {
                payloadSpans.push_back(SourceRange{static_cast<std::size_t>(span.data - text), span.length});
            }
        }
        if (!full.hasError() && payloadSpans == skipped) {
            Q71_FUZZ_CHECK(!skipping.hasError());
            Q71_FUZZ_CHECK(q71support::sameRows(full.getEntries(), skipping.getEntries()));
        }
    }
    // A reader that stops at each block goes on from there, a bounded number of times.
    XmlReader reader;
    for (int call = 0; call < 4; ++call) {
        XmlResultSet part;
        queryXml(part, text, size, root, "/Korvel/DatenTeil/Nutzdatenblock", &reader, "UTF-8");
        checkEntries(part.getEntries(), text, size);
    }
    return 0;
}
