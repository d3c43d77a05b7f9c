// The desktop's advert networks: every request fills at once and an advert is a log line with a
// timer. A rewarded video pays out `ads_video_seconds` (real time) after it is shown, then
// closes; an interstitial or an app-open advert closes after the same time; the banner shows
// until hidden. The simulated network with load latency, fill rate and a visible advert
// replaces this later.
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"
#include "platform/PlatformSettings.h"

namespace drift::platform {

namespace {

bool FullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInterstitial || format == AdFormat::AppOpen;
}

// What both desktop networks share: the listener, reached only at delivery time, and the timed
// life of a full-screen advert.
class DesktopAdvertTimer {
public:
    DesktopAdvertTimer(MainThread& mainThread, double seconds)
        : mainThread_(mainThread), seconds_(seconds) {}

    void SetListener(AdListener listener) { listener_ = std::move(listener); }

    void Emit(AdEvent event, double delay = 0) {
        mainThread_.Post(
            [this, event] {
                if (listener_) listener_(event);
            },
            delay);
    }

    // Displayed now; after the advert's time the reward (rewarded formats) and the close.
    void Play(AdFormat format, const std::string& placement, const std::string& unit) {
        AdEvent event{
            .format = format, .placement = placement, .adUnit = unit, .networkName = "desktop"};
        event.kind = AdEvent::Kind::Displayed;
        Emit(event);
        if (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial) {
            mainThread_.Post(
                [placement] { Log::Info("Desktop rewarded video '{}' paid out", placement); },
                seconds_);
            event.kind = AdEvent::Kind::RewardReceived;
            event.amount = 1;
            Emit(event, seconds_);
        }
        event.kind = AdEvent::Kind::Hidden;
        event.amount = 0;
        Emit(event, seconds_);
    }

private:
    MainThread& mainThread_;
    double seconds_;
    AdListener listener_;
};

class DesktopAdMediation final : public IAdMediation {
public:
    DesktopAdMediation(MainThread& mainThread, double seconds)
        : mainThread_(mainThread), timer_(mainThread, seconds) {}

    void Initialize(const std::string& userId, Callback<void()> initialized) override {
        Log::Info("Desktop advert network started");
        if (initialized) mainThread_.Post(std::move(initialized));
    }
    void SetListener(AdListener listener) override { timer_.SetListener(std::move(listener)); }
    void Load(AdFormat format) override {
        timer_.Emit({.kind = AdEvent::Kind::Loaded, .format = format, .networkName = "desktop"});
    }
    bool IsReady(AdFormat format) const override { return format != AdFormat::AppOpen; }
    void Show(AdFormat format, const std::string& placement) override {
        if (FullScreen(format)) {
            Log::Info("Desktop {} '{}' shown", EnumName(format), placement);
            timer_.Play(format, placement, "desktop");
            return;
        }
        Log::Info("Desktop {} shown", EnumName(format));
        timer_.Emit({.kind = AdEvent::Kind::Displayed, .format = format});
    }
    void Hide(AdFormat format) override { Log::Info("Desktop {} hidden", EnumName(format)); }
    std::string CountryCode() const override { return {}; }

private:
    MainThread& mainThread_;
    DesktopAdvertTimer timer_;
};

class DesktopAppOpenAds final : public IAppOpenAds {
public:
    DesktopAppOpenAds(MainThread& mainThread, double seconds)
        : mainThread_(mainThread), timer_(mainThread, seconds) {}

    void Initialize(Callback<void()> initialized) override {
        if (initialized) mainThread_.Post(std::move(initialized));
    }
    void SetListener(AdListener listener) override { timer_.SetListener(std::move(listener)); }
    int UnitCount() const override { return 1; }
    void Load(int unitIndex) override {
        AdEvent event{.format = AdFormat::AppOpen, .adUnit = "desktop"};
        if (unitIndex == 0) {
            loaded_ = true;
            event.kind = AdEvent::Kind::Loaded;
        } else {
            event.kind = AdEvent::Kind::LoadFailed;
            event.error = "the desktop has one app-open unit";
        }
        timer_.Emit(event);
    }
    bool IsAvailable() const override { return loaded_; }
    void Show() override {
        if (!loaded_) {
            timer_.Emit({.kind = AdEvent::Kind::DisplayFailed,
                         .format = AdFormat::AppOpen,
                         .error = "no app-open advert is loaded"});
            return;
        }
        loaded_ = false;
        Log::Info("Desktop app-open advert shown");
        timer_.Play(AdFormat::AppOpen, "", "desktop");
    }

private:
    MainThread& mainThread_;
    DesktopAdvertTimer timer_;
    bool loaded_ = false;
};

} // namespace

std::unique_ptr<IAdMediation> MakeDesktopAdMediation(MainThread& mainThread,
                                                     const PlatformSettings& settings) {
    return std::make_unique<DesktopAdMediation>(mainThread,
                                                settings.GetNumber("ads_video_seconds"));
}

std::unique_ptr<IAppOpenAds> MakeDesktopAppOpenAds(MainThread& mainThread,
                                                   const PlatformSettings& settings) {
    return std::make_unique<DesktopAppOpenAds>(mainThread, settings.GetNumber("ads_video_seconds"));
}

} // namespace drift::platform
