#pragma once

#include <cstddef>

#include "platform/tavoapi/ProcessingInfoList.h"

namespace tavo::oxa2 {

using ProcessingInfoList = plugin2::iface::ProcessingInfoList;

// One pair of the processing information as stored in the library: a text
// value, or a truth value written as "true" or "false".
struct ProcessingInfoEntry {
    const char* key;
    const char* text;  // null for a truth value
    bool flag;
};

// Builds the list from a table: ("isBetaVersion", "false") first, then every
// pair of the table whose key is not "isBetaVersion", in table order.
ProcessingInfoList buildProcessingInfoList(const ProcessingInfoEntry* table, std::size_t size);

// The processing information of the annual VAT return, built at load.
extern const ProcessingInfoList kProcessingInfoList;

}  // namespace tavo::oxa2
