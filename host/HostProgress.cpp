/*
 * Passes progress reports from the objects created for plug-ins to a shared recorder. Each object
 * copies the recorder pointer that is current at its creation, so replacing the recorder affects
 * only later objects, and a recorder must outlive the objects that point to it.
 */
#include "host/HostProgress.h"

#include <atomic>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

constexpr unsigned int kProgressFactoryId = 4;
std::atomic<ProgressRecorder*> g_recorder{nullptr};

class HostProgress final : public iface::IProgress {
public:
    explicit HostProgress(ProgressRecorder* recorder) : recorder_(recorder) {}
    void report(int category, int done, int total) override
    {
        // Null occurs when a creator pointer kept from earlier is called after the recorder was
        // withdrawn; the report is then dropped.
        if (recorder_ != nullptr) {
            recorder_->record(category, done, total);
        }
    }

private:
    ProgressRecorder* recorder_;
};

void* createProgress(iface::IHostContext* /*context*/)
{
    return static_cast<iface::IProgress*>(new HostProgress(g_recorder.load()));
}

}  // namespace

void ProgressRecorder::record(int category, int done, int total)
{
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back({category, done, total});
}

std::vector<ProgressReport> ProgressRecorder::reports() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
}

std::vector<ProgressReport> ProgressRecorder::reports(int category) const
{
    std::vector<ProgressReport> selected;
    // Filters the copy from reports(), which takes the lock itself; locking here as well would
    // lock a non-recursive mutex twice.
    for (const ProgressReport& r : reports()) {
        if (r.category == category) {
            selected.push_back(r);
        }
    }
    return selected;
}

void ProgressRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.clear();
}

void installProgress(ProgressRecorder* recorder)
{
    g_recorder.store(recorder);
    iface::setFactoryFuncById(kProgressFactoryId, recorder == nullptr ? nullptr : &createProgress);
}

}  // namespace tavo::host
