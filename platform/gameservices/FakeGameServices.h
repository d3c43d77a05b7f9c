#pragma once
// The dependency check for tests: answers the scripted status from a worker thread (or throws
// when asked to), delivered through the main thread's mailbox.
#include "platform/MainThread.h"
#include "platform/gameservices/GameServices.h"

#include <stdexcept>
#include <thread>

namespace drift::platform {

class FakeGameServices final : public IGameServices {
public:
    explicit FakeGameServices(MainThread& mainThread) : mainThread_(mainThread) {}

    DependencyStatus status = DependencyStatus::Available;
    bool throwWhenAsked = false;
    int checks = 0;

    void CheckAndFixDependencies(Callback<void(DependencyStatus)> done) override {
        ++checks;
        if (throwWhenAsked) throw std::runtime_error("the dependency check could not start");
        std::thread([this, done = std::move(done), answer = status] {
            mainThread_.Post([done, answer] {
                if (done) done(answer);
            });
        }).join();
    }

private:
    MainThread& mainThread_;
};

} // namespace drift::platform
