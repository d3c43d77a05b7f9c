// On the desktop every dependency is there. The answer still comes from a worker thread
// through the main thread's mailbox, as it does on a phone.
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"

#include <thread>
#include <vector>

namespace drift::platform {

namespace {

class DesktopGameServices final : public IGameServices {
public:
    explicit DesktopGameServices(MainThread& mainThread) : mainThread_(mainThread) {}
    ~DesktopGameServices() override {
        for (std::thread& worker : workers_)
            worker.join();
    }
    void CheckAndFixDependencies(Callback<void(DependencyStatus)> done) override {
        workers_.emplace_back([this, done = std::move(done)]() mutable {
            mainThread_.Post([done = std::move(done)] {
                if (done) done(DependencyStatus::Available);
            });
        });
    }

private:
    MainThread& mainThread_;
    std::vector<std::thread> workers_;
};

} // namespace

std::unique_ptr<IGameServices> MakeDesktopGameServices(MainThread& mainThread) {
    return std::make_unique<DesktopGameServices>(mainThread);
}

} // namespace drift::platform
