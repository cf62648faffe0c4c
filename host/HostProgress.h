#pragma once

#include <mutex>
#include <vector>

#include "platform/tavoapi/IProgress.h"

namespace tavo::host {

// One progress report as the plug-in made it.
struct ProgressReport {
    int category = 0;
    int done = 0;
    int total = 0;
    bool operator==(const ProgressReport& o) const
    {
        return category == o.category && done == o.done && total == o.total;
    }
};

// Records the reports of every progress object the host hands out.
class ProgressRecorder {
public:
    void record(int category, int done, int total);
    std::vector<ProgressReport> reports() const;
    // Reports of one category, in order.
    std::vector<ProgressReport> reports(int category) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<ProgressReport> reports_;
};

// Offers progress objects through factory id 4; each new object (owned by the
// plug-in) reports to the recorder. Null withdraws the creator.
void installProgress(ProgressRecorder* recorder);

}  // namespace tavo::host
