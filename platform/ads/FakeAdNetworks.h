#pragma once
// Scripted advert networks for tests. Every format is ready until a test says otherwise; shows
// are recorded; the answers a test scripts (a payout, a close, any event) are posted to the main
// thread's mailbox and reach the game at the next frame, as a real SDK's would.
#include "platform/MainThread.h"
#include "platform/ads/AdNetworks.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace drift::platform {

class FakeAdMediation final : public IAdMediation {
public:
    explicit FakeAdMediation(MainThread& mainThread) : mainThread_(mainThread) {}

    struct Shown {
        AdFormat format;
        std::string placement;
    };

    // Script.
    void SetReady(AdFormat format, bool ready) { notReady_[format] = !ready; }
    // Initialize answers at the next delivery unless this is cleared; FinishInitialize then.
    bool answerInitialize = true;
    void FinishInitialize();
    std::string countryCode = "US";

    // Answers, any thread: posted now, delivered at the next frame.
    void Emit(AdEvent event);
    // The reward of the last full-screen advert shown, then its close.
    void PayOut(int amount = 1);
    // The close of the last full-screen advert shown, without a reward.
    void Close();

    // What the game asked.
    std::vector<Shown> shows;
    std::vector<AdFormat> loads;
    std::vector<AdFormat> hides;
    int initializeCalls = 0;
    std::string userId;
    std::optional<bool> consent; // the last SetConsent
    bool HasListener() const { return static_cast<bool>(listener_); }

    void Initialize(const std::string& userId, Callback<void()> initialized) override;
    void SetConsent(bool personalised) override { consent = personalised; }
    void SetListener(AdListener listener) override { listener_ = std::move(listener); }
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, const std::string& placement) override;
    void Hide(AdFormat format) override { hides.push_back(format); }
    std::string CountryCode() const override { return countryCode; }

private:
    std::optional<Shown> LastFullScreen() const;

    MainThread& mainThread_;
    AdListener listener_;
    std::map<AdFormat, bool> notReady_;
    Callback<void()> pendingInitialize_;
    mutable std::mutex lastShownMutex_;
    std::optional<Shown> lastFullScreen_;
};

class FakeAppOpenAds final : public IAppOpenAds {
public:
    explicit FakeAppOpenAds(MainThread& mainThread) : mainThread_(mainThread) {}

    // Script: whether a load of each unit fills; Initialize answers at once unless cleared.
    std::vector<bool> unitFills{true, true, true};
    bool answerInitialize = true;
    void FinishInitialize();
    // The close of the advert on screen, or its failure to present; delivered next frame.
    void Dismiss();
    void FailToPresent(const std::string& reason = "scripted");

    // What the game asked.
    int initializeCalls = 0;
    std::vector<int> loads;
    int shows = 0;
    std::optional<bool> consent; // the last SetConsent

    void Initialize(Callback<void()> initialized) override;
    void SetConsent(bool personalised) override { consent = personalised; }
    void SetListener(AdListener listener) override { listener_ = std::move(listener); }
    int UnitCount() const override { return static_cast<int>(unitFills.size()); }
    void Load(int unitIndex) override;
    bool IsAvailable() const override { return available_; }
    void Show() override;

private:
    void Emit(AdEvent event);
    MainThread& mainThread_;
    AdListener listener_;
    Callback<void()> pendingInitialize_;
    bool available_ = false;
};

} // namespace drift::platform
