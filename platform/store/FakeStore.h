#pragma once
// The store for tests: scripted review-flow answers (posted to the main thread's mailbox) and a
// count of store page openings.
#include "platform/MainThread.h"
#include "platform/store/StoreService.h"

namespace drift::platform {

class FakeStore final : public IStore {
public:
    explicit FakeStore(MainThread& mainThread) : mainThread_(mainThread) {}

    ReviewResult requestAnswer{.ok = true, .info = {1}};
    ReviewResult launchAnswer{.ok = true, .info = {1}};
    bool storePageOpens = true;
    int requests = 0, launches = 0, storePageCalls = 0;

    void RequestReviewFlow(Callback<void(const ReviewResult&)> done) override {
        ++requests;
        Answer(std::move(done), requestAnswer);
    }
    void LaunchReviewFlow(const ReviewInfo&, Callback<void(const ReviewResult&)> done) override {
        ++launches;
        Answer(std::move(done), launchAnswer);
    }
    bool OpenStorePage() override {
        ++storePageCalls;
        return storePageOpens;
    }

private:
    void Answer(Callback<void(const ReviewResult&)> done, ReviewResult result) {
        if (done) mainThread_.Post([done = std::move(done), result] { done(result); });
    }
    MainThread& mainThread_;
};

} // namespace drift::platform
