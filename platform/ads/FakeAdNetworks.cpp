/*
 * Answers load and show requests with events chosen from a test's script. A request checks the
 * scripted state on the spot, then passes a success or failure event to Emit, which posts it to
 * the main thread for the listener. Initialize parks its callback until FinishInitialize posts it.
 * In the mediation fake, PayOut and Close work on the last full-screen advert Show remembered and
 * do nothing before there is one.
 */
#include "platform/ads/FakeAdNetworks.h"

namespace drift::platform {

namespace {
// Banner-like formats stay out of lastFullScreen_, so a payout still goes to the full-screen
// advert shown before them.
bool FullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInterstitial;
}
} // namespace

// --- mediation

void FakeAdMediation::Initialize(const std::string& id, Callback<void()> initialized) {
    ++initializeCalls;
    userId = id;
    pendingInitialize_ = std::move(initialized);
    if (answerInitialize) FinishInitialize();
}

void FakeAdMediation::FinishInitialize() {
    if (auto done = std::move(pendingInitialize_)) mainThread_.Post(std::move(done));
    // A moved-from callback need not be empty; clearing it makes a second FinishInitialize post
    // nothing.
    pendingInitialize_ = nullptr;
}

void FakeAdMediation::Emit(AdEvent event) {
    mainThread_.Post([this, event] {
        // The listener is looked up at delivery, so one set after Emit but before the frame still
        // hears the event.
        if (listener_) listener_(event);
    });
}

void FakeAdMediation::Load(AdFormat format) {
    loads.push_back(format);
    AdEvent event{.format = format, .networkName = "fake"};
    event.kind = IsReady(format) ? AdEvent::Kind::Loaded : AdEvent::Kind::LoadFailed;
    if (event.kind == AdEvent::Kind::LoadFailed) event.error = "no fill";
    Emit(event);
}

bool FakeAdMediation::IsReady(AdFormat format) const {
    auto it = notReady_.find(format);
    // The map holds "not ready" flags, so a format no test has touched counts as ready.
    return it == notReady_.end() || !it->second;
}

void FakeAdMediation::Show(AdFormat format, const std::string& placement) {
    shows.push_back({format, placement});
    if (FullScreen(format)) {
        // Answers may come from another thread while the game calls Show, hence the lock and the
        // copy LastFullScreen returns.
        std::lock_guard lock(lastShownMutex_);
        lastFullScreen_ = Shown{format, placement};
    }
    AdEvent event{.format = format, .placement = placement, .networkName = "fake"};
    event.kind = IsReady(format) ? AdEvent::Kind::Displayed : AdEvent::Kind::DisplayFailed;
    Emit(event);
}

std::optional<FakeAdMediation::Shown> FakeAdMediation::LastFullScreen() const {
    std::lock_guard lock(lastShownMutex_);
    return lastFullScreen_;
}

void FakeAdMediation::PayOut(int amount) {
    auto shown = LastFullScreen();
    if (!shown) return;
    Emit({.kind = AdEvent::Kind::RewardReceived,
          .format = shown->format,
          .placement = shown->placement,
          .networkName = "fake",
          .amount = amount});
    Close();
}

void FakeAdMediation::Close() {
    if (auto shown = LastFullScreen())
        Emit({.kind = AdEvent::Kind::Hidden,
              .format = shown->format,
              .placement = shown->placement,
              .networkName = "fake"});
}

// --- app-open

void FakeAppOpenAds::Initialize(Callback<void()> initialized) {
    ++initializeCalls;
    pendingInitialize_ = std::move(initialized);
    if (answerInitialize) FinishInitialize();
}

void FakeAppOpenAds::FinishInitialize() {
    if (auto done = std::move(pendingInitialize_)) mainThread_.Post(std::move(done));
    pendingInitialize_ = nullptr;
}

void FakeAppOpenAds::Emit(AdEvent event) {
    mainThread_.Post([this, event] {
        // Set at delivery rather than in Load, so IsAvailable turns true in the same frame the
        // listener hears Loaded.
        if (event.kind == AdEvent::Kind::Loaded) available_ = true;
        if (listener_) listener_(event);
    });
}

void FakeAppOpenAds::Load(int unitIndex) {
    loads.push_back(unitIndex);
    // The range is tested before indexing: with the three default units, Load(3) reports "no fill"
    // for "unit-3".
    const bool fills = unitIndex >= 0 && unitIndex < UnitCount() && unitFills[unitIndex];
    AdEvent event{.format = AdFormat::AppOpen, .adUnit = "unit-" + std::to_string(unitIndex)};
    event.kind = fills ? AdEvent::Kind::Loaded : AdEvent::Kind::LoadFailed;
    if (!fills) event.error = "no fill";
    Emit(event);
}

void FakeAppOpenAds::Show() {
    if (!available_) {
        FailToPresent("nothing loaded");
        return;
    }
    // One load pays for one show; a second Show without a new Loaded event reports DisplayFailed.
    available_ = false;
    ++shows;
    Emit({.kind = AdEvent::Kind::Displayed, .format = AdFormat::AppOpen});
}

void FakeAppOpenAds::Dismiss() {
    Emit({.kind = AdEvent::Kind::Hidden, .format = AdFormat::AppOpen});
}

void FakeAppOpenAds::FailToPresent(const std::string& reason) {
    Emit({.kind = AdEvent::Kind::DisplayFailed, .format = AdFormat::AppOpen, .error = reason});
}

} // namespace drift::platform
