// Hostile bytes as the key of the notice retrieval: once as the decoded key the reference host's
// checker parses as DER, once as the element's text through the plug-in's key step. Properties:
// the checker answers 0 or 610001048; the step answers 0 or 610001048, and 0 only for a text whose
// decoded bytes the checker accepts (or a text that is empty after trimming).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "comp/tavooxa2/CheckSchluesselRueckuebermittlungE.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "fuzz/FuzzSupport.h"
#include "host/ControlData.h"
#include "host/HostKeyChecker.h"
#include "util/Base64.h"
#include "util/TextSearch.h"
#include "util/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tavo::host::KeyChecker checker;
    const int direkt = checker.checkKey(bytes);
    Q71_FUZZ_CHECK(direkt == 0 || direkt == tavo::host::KeyChecker::kSchluesselUngueltig);

    tavo::host::installKeyChecker();
    tavo::host::ControlData control;
    tavo::oxa2::OXAEErklDaten erklaerung;
    erklaerung.setBescheid("1");
    erklaerung.setSchluesselRueckuebermittlung(bytes);
    tavo::oxa2::ProcessingContext context(nullptr, nullptr);
    const int code = tavo::oxa2::CheckSchluesselRueckuebermittlungE().process(&control, &erklaerung, &context, nullptr);
    const std::string text = tavo::util::trim(bytes, " \t\r\n");
    if (tavo::util::utf8Length(text) > 5) {
        Q71_FUZZ_CHECK(code == 0 || code == tavo::host::KeyChecker::kSchluesselUngueltig);
        if (code == 0) {
            Q71_FUZZ_CHECK(checker.checkKey(tavo::util::decodeBase64(text)) == 0);
        }
    }
    return 0;
}
