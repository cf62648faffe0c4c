// Arbitrary bytes as a delivery's transfer XML, read with the form's payload reader (the envelope
// query then skips the payloads) and with a stand-in that is no parsing reader (the envelope query
// then parses the whole delivery). Property: both reads tell the host and the caller the same
// codes, log lines, progress reports and values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "support/TransferReading.h"

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const korvelrules_51_0::KXMLReader formReader("Q71", "", false, "", false, false);
    static const q71support::ForwardingReader reference(formReader);
    const std::string xml(reinterpret_cast<const char*>(data), size);
    Q71_FUZZ_CHECK(q71support::readTransfer(xml, formReader) == q71support::readTransfer(xml, reference));
    return 0;
}
