#pragma once

#include <string>

#include "comp/tavooxa2/ProcessingInfo.h"

namespace tavo::oxa2 {

// The processing information as the data-processing service and its steps
// see it. Lookups take the first pair whose key matches exactly.
class DataProcessingInfo {
public:
    explicit DataProcessingInfo(ProcessingInfoList list);
    virtual ~DataProcessingInfo();

    virtual const ProcessingInfoList& getProcessingInfoList() const;
    virtual const ProcessingInfoList& getProcessingInfoList2() const;

    // The maximum number of data blocks of one delivery: "allowMultipleData"
    // as an unsigned decimal number, 1 when absent. A negative or non-numeric
    // value throws boost::bad_lexical_cast.
    unsigned int isAllowMultipleData() const;
    // The valid receiver kind: the first character of "validReceiver", 'F'
    // when absent or empty.
    char getValidReceiver() const;

private:
    const std::string* find(const std::string& key) const;

    ProcessingInfoList list_;
};

}  // namespace tavo::oxa2
