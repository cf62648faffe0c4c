#pragma once

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's progress display (factory id 4), deleted by the caller.
class TAVOAPI_EXPORT IProgress {
public:
    // Categories of report.
    static constexpr int kLesen = 10;
    static constexpr int kSchreiben = 20;
    static constexpr int kNutzdatenSchleife = 30;

    virtual ~IProgress();
    virtual void report(int category, int done, int total) = 0;
};

}  // namespace tavo::plugin2::iface
