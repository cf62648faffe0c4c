#pragma once

#include <string>

#include "platform/print2/SimplyTypedMap.h"

namespace tavo::print2 {

// The variables of one static text of the run data (a block heading): the
// engine hands it to the attendants before the text is printed, so they may
// rewrite "block.text". "kontext" holds the data path of the block.
class PRINT2_EXPORT FormatContext : public SimplyTypedMap {
public:
    explicit FormatContext(int contextId);
    ~FormatContext() override;
    int getContextId() const { return contextId_; }

private:
    int contextId_;
};

}  // namespace tavo::print2
