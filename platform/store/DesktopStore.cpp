// The desktop's store is the configured store page ("store_url"), opened in the browser; the
// in-app review flow opens the same page.
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"

namespace drift::platform {

namespace {

// Keeps a counter in place of real review flows: a request hands out the next number, and a launch
// accepts numbers already handed out. Results go back through the mailbox, while the page itself
// is opened during the call.
class DesktopStore final : public IStore {
public:
    DesktopStore(MainThread& mainThread, IUrlOpener& urls, std::string storeUrl)
        : mainThread_(mainThread), urls_(urls), storeUrl_(std::move(storeUrl)) {}

    void RequestReviewFlow(Callback<void(const ReviewResult&)> done) override {
        // Incremented before use, so the first flow is 1 and 0 stays the mark of a ReviewInfo that
        // no request filled in.
        Answer(std::move(done), {.ok = true, .info = {++lastFlow_}});
    }
    void LaunchReviewFlow(const ReviewInfo& info,
                          Callback<void(const ReviewResult&)> done) override {
        // After two requests, ids 1 and 2 pass while 0 and 3 are refused. Launching does not use
        // an id up.
        if (info.id == 0 || info.id > lastFlow_) {
            Answer(std::move(done), {.error = "InvalidRequest"});
            return;
        }
        const bool opened = OpenStorePage();
        Answer(std::move(done), opened ? ReviewResult{.ok = true, .info = info}
                                       : ReviewResult{.error = "StoreNotFound"});
    }
    bool OpenStorePage() override {
        if (storeUrl_.empty()) {
            Log::Warn("No store page is configured (store_url)");
            return false;
        }
        return urls_.Open(storeUrl_);
    }

private:
    // Both arguments are taken by value because the task runs after the caller's own objects may
    // be gone.
    void Answer(Callback<void(const ReviewResult&)> done, ReviewResult result) {
        if (done) mainThread_.Post([done = std::move(done), result] { done(result); });
    }
    MainThread& mainThread_;
    IUrlOpener& urls_;
    std::string storeUrl_;
    std::uint64_t lastFlow_ = 0;
};

} // namespace

std::unique_ptr<IStore> MakeDesktopStore(MainThread& mainThread, IUrlOpener& urls,
                                         const PlatformSettings& settings) {
    return std::make_unique<DesktopStore>(mainThread, urls, settings.Get("store_url"));
}

} // namespace drift::platform
