// The XML writer's escaping: any text written as content and as an attribute value reads back
// unchanged, and a text of XML characters always gives a well-formed document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"
#include "util/xml/XmlStreamWriter.h"

namespace {

using namespace tavo::util::xml;

// Strict UTF-8 of characters that XML 1.0 allows in content.
bool isXmlText(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                   : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF ||
            (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)) {
            return false;
        }
        at += length;
    }
    return true;
}

} // namespace

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const std::string text = input.rest();
    std::string xml;
    XmlStreamWriter writer(xml, "UTF-8", false);
    writer.writeStartDocument();
    writer.writeStartElement("r");
    writer.writeAttribute("a", text);
    writer.writeCharacters(text);
    writer.writeEndElement();
    writer.writeEndDocument();

    XmlQuery root;
    const int content = root.addChild(XmlQuery("r", 1));
    const int attribute = root.addChild(XmlQuery("r/@a", 1));
    XmlResultSet result;
    queryXml(result, xml.data(), xml.size(), root, "", nullptr, "UTF-8");
    if (isXmlText(text)) {
        Q71_FUZZ_CHECK(!result.hasError());
        // Values are decoded from the document encoding, so only well-formed text comes back as it was.
        Q71_FUZZ_CHECK(result.getValue(content) == text);
        Q71_FUZZ_CHECK(result.getValue(attribute) == text);
    }
    return 0;
}
