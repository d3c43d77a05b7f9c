// On the desktop every dependency of analytics is there, unless the setting "analytics_enabled"
// is false, which reports the platform disabled (no event is kept for the run). The answer
// still comes from a worker thread through the main thread's mailbox, as it does on a phone.
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"

#include <thread>
#include <vector>

namespace drift::platform {

namespace {

class DesktopGameServices final : public IGameServices {
public:
    DesktopGameServices(MainThread& mainThread, bool enabled)
        : mainThread_(mainThread), enabled_(enabled) {}
    ~DesktopGameServices() override {
        for (std::thread& worker : workers_)
            worker.join();
    }
    void CheckAndFixDependencies(Callback<void(DependencyStatus)> done) override {
        const DependencyStatus status =
            enabled_ ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
        workers_.emplace_back([this, status, done = std::move(done)]() mutable {
            mainThread_.Post([status, done = std::move(done)] {
                if (done) done(status);
            });
        });
    }

private:
    MainThread& mainThread_;
    bool enabled_;
    std::vector<std::thread> workers_;
};

} // namespace

std::unique_ptr<IGameServices> MakeDesktopGameServices(MainThread& mainThread,
                                                       const PlatformSettings& settings) {
    return std::make_unique<DesktopGameServices>(mainThread, settings.GetBool("analytics_enabled"));
}

} // namespace drift::platform
