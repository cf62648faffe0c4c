/*
 * Turns a constant table of text and truth values into the ordered list of string pairs that
 * serves as processing information, built once while static objects are initialized.
 */
#include "comp/tavooxa2/ProcessingInfo.h"

#include <cstring>
#include <string>

#include "util/Number.h"

namespace tavo::oxa2 {

namespace {

constexpr const char* kBetaVersionKey = "isBetaVersion";

// The flag counts only where the text is null; for the first two rows it is ignored.
constexpr ProcessingInfoEntry kProcessingInfoTable[] = {
    {"verfahren", "KorvelErklaerung", false},
    {"datenArt", "USt", false},
    {"allowNonAuthenticatedTransmission", nullptr, false},
    {"allowAuthenticatedTransmission", nullptr, true},
    {"allowPrinting", nullptr, true},
    {"allowFirstPagePrinting", nullptr, false},
    {"transformNutzdaten", nullptr, true},
    {"allowTransportSchluessel", nullptr, false},
    {"validateXmlFull", nullptr, true},
};

}  // namespace

ProcessingInfoList buildProcessingInfoList(const ProcessingInfoEntry* table, std::size_t size)
{
    ProcessingInfoList list;
    // One extra place for the beta pair: nine table rows give ten pairs.
    list.reserve(size + 1);
    // This build is no beta version, whatever the table says.
    list.emplace_back(kBetaVersionKey, util::toString(false));
    for (std::size_t i = 0; i < size; ++i) {
        if (std::strcmp(table[i].key, kBetaVersionKey) != 0) {
            const ProcessingInfoEntry& entry = table[i];
            list.emplace_back(entry.key, entry.text != nullptr ? std::string(entry.text) : util::toString(entry.flag));
        }
    }
    return list;
}

// Initialized at run time, so static initializers in other source files must not rely on it being
// filled already.
const ProcessingInfoList kProcessingInfoList =
    buildProcessingInfoList(kProcessingInfoTable, sizeof kProcessingInfoTable / sizeof kProcessingInfoTable[0]);

}  // namespace tavo::oxa2
