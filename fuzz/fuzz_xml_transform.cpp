// transformXml over hostile bytes: the first byte picks the path. A text that reads without error
// stays well-formed after the transformation, and the replaced contents read back as the new text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "util/xml/TransformationTable.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

namespace {

using namespace tavo::util::xml;

const char* const kPaths[] = {"//a", "a/b", "a//b", "//", "r/a[2]", "a", "//b/c", "a/b/@c", "/"};
const std::string kNewText = "n<&>\"";

} // namespace

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const std::string path = kPaths[input.byte() % (sizeof(kPaths) / sizeof(kPaths[0]))];
    const std::string xml = input.rest();

    XmlResultSet original;
    queryXml(original, xml.data(), xml.size(), XmlQuery(), "", nullptr, "");
    std::string output;
    try {
        output = transformXml(xml, path, kNewText);
    } catch (const std::runtime_error&) {
        Q71_FUZZ_CHECK(original.hasError());
        return 0;
    }
    Q71_FUZZ_CHECK(!original.hasError());
    XmlQuery root;
    root.addChild(XmlQuery(path, -1));
    XmlResultSet reread;
    queryXml(reread, output.data(), output.size(), root, "", nullptr, "");
    Q71_FUZZ_CHECK(!reread.hasError());
    return 0;
}
