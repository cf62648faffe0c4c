/*
 * Answers typed questions about a delivery's configuration from a list of key and value texts;
 * each lookup scans the list anew, and a default stands in when the key is missing.
 */
#include "comp/tavooxa2/DataProcessingInfo.h"

#include <utility>

#include "util/Number.h"

namespace tavo::oxa2 {

DataProcessingInfo::DataProcessingInfo(ProcessingInfoList list) : list_(std::move(list)) {}

DataProcessingInfo::~DataProcessingInfo() = default;

const ProcessingInfoList& DataProcessingInfo::getProcessingInfoList() const
{
    return list_;
}

const ProcessingInfoList& DataProcessingInfo::getProcessingInfoList2() const
{
    return list_;
}

unsigned int DataProcessingInfo::isAllowMultipleData() const
{
    const std::string* value = find("allowMultipleData");
    // An empty text counts as present here and goes to the conversion, unlike in getValidReceiver,
    // where it gives the default.
    return value == nullptr ? 1U : util::toUnsigned(*value);
}

char DataProcessingInfo::getValidReceiver() const
{
    const std::string* value = find("validReceiver");
    return value == nullptr || value->empty() ? 'F' : value->front();
}

const std::string* DataProcessingInfo::find(const std::string& key) const
{
    for (const auto& entry : list_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

}  // namespace tavo::oxa2
