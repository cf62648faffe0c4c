// Arbitrary bytes parsed by the lean well-formedness reader and by the full SAX2 reader set up
// alike. Property: both report the same events, positions, offsets, errors and XML declaration.
// And the envelope scan that hands payloads on, with the lean reader (which takes its places from
// the tags) and with the full one (from the parser's source offsets): where the full scan reads the
// text, the lean one never loses the tags' places, and where both read it, they record the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <xercesc/sax2/DefaultHandler.hpp>

#include "FuzzSupport.h"
#include "support/SameXmlResults.h"
#include "support/SaxEventRecording.h"
#include "util/xml/ElementContents.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"

Q71_FUZZ_INITIALISE_XERCES()

namespace {

namespace xml = tavo::util::xml;

class Payloads : public xml::XmlContentForwarding
{
public:
    tavoxerces::ContentHandler& beginContent(std::size_t) override { return handler_; }
    void endContent(std::size_t) override {}

private:
    tavoxerces::DefaultHandler handler_;
};

const xml::XmlQueryPlan& envelope()
{
    static const xml::XmlQueryPlan plan = [] {
        xml::XmlQuery header("NutzdatenHeader", -1);
        header.addChild(xml::XmlQuery("@version", -1));
        header.addChild(xml::XmlQuery("NutzdatenTicket[1]", -1));
        xml::XmlQuery block("/Korvel[1]/DatenTeil[1]/Nutzdatenblock", -1);
        block.addChild(header);
        block.addChild(xml::XmlQuery("Nutzdaten", -1));
        xml::XmlQuery root;
        root.addChild(block);
        root.addChild(xml::XmlQuery("/Korvel[1]/DatenTeil[1]", -1));
        return xml::XmlQueryPlan(root);
    }();
    return plan;
}

bool sameForwardingScans(const std::string& text)
{
    static const std::vector<xml::ContentPathStep> path{
        {"Korvel", true}, {"DatenTeil", true}, {"Nutzdatenblock", false}, {"Nutzdaten", false}};
    xml::XmlResultSet results[2];
    std::vector<xml::SourceRange> contents[2];
    for (const bool fast : {false, true}) {
        Payloads payloads;
        xml::queryXmlForwarding(results[fast], text.data(), text.size(), envelope(), path, payloads, contents[fast],
                                "UTF-8", fast);
    }
    if (results[0].hasError()) {
        return true;
    }
    if (results[1].hasError()) {
        return results[1].getErrorMessage().find("Lage der Tags") == std::string::npos;
    }
    return contents[0] == contents[1] && q71support::sameRows(results[0].getEntries(), results[1].getEntries());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string fullDeclaration;
    std::string leanDeclaration;
    const std::vector<std::string> full = q71support::parseFull(xml, fullDeclaration);
    const std::vector<std::string> lean = q71support::parseLean(xml, leanDeclaration);
    Q71_FUZZ_CHECK(full == lean && fullDeclaration == leanDeclaration);
    Q71_FUZZ_CHECK(sameForwardingScans(xml));
    return 0;
}
