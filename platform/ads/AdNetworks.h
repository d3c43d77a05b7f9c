#pragma once
// The advert SDKs: the ad mediation SDK (interstitials, rewarded videos, rewarded interstitials,
// the banner and the medium rectangle) and the mobile ads SDK that serves app-open adverts.
// Ad unit ids and account keys are settings of the implementation, never arguments: the game
// names a format and a placement.
//
// Every event reaches the listener on the main thread at the mailbox's delivery (MainThread.h),
// never inside the call that caused it.
//
// The player's advert consent (personalised or not) is handed to both SDKs before they start;
// the game waits for it on a fresh install (game/ads/AdConsent.h).
#include "engine/core/Callback.h"
#include "engine/core/EnumNames.h"

#include <string>

namespace drift::platform {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
// For log lines: "rewarded video".
constexpr auto EnumNamesOf(AdFormat) {
    return EnumNameTable<AdFormat>({{AdFormat::Interstitial, "interstitial"},
                                    {AdFormat::Rewarded, "rewarded video"},
                                    {AdFormat::RewardedInterstitial, "rewarded interstitial"},
                                    {AdFormat::Banner, "banner"},
                                    {AdFormat::MRec, "medium rectangle"},
                                    {AdFormat::AppOpen, "app-open advert"}});
}

// The bottom banner's height on the 1080 x 1920 reference canvas: a 50 dp banner on a phone
// 360 dp wide. The game keeps this band at the bottom free of the board.
constexpr float kBannerReferenceHeight = 150;

struct AdEvent {
    enum class Kind {
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden, // a full-screen advert was closed
        RewardReceived,
        RevenuePaid,
    };
    Kind kind = Kind::Loaded;
    AdFormat format = AdFormat::Interstitial;
    std::string placement{};   // as given to Show
    std::string adUnit{};      // the unit that served it
    std::string networkName{}; // the network behind the mediation that served it
    std::string error{};       // LoadFailed, DisplayFailed
    double revenue = 0;        // RevenuePaid, in US dollars
    int amount = 0;            // RewardReceived
};
constexpr auto EnumNamesOf(AdEvent::Kind) {
    using K = AdEvent::Kind;
    return EnumNameTable<K>({{K::Loaded, "loaded"},
                             {K::LoadFailed, "load failed"},
                             {K::Displayed, "displayed"},
                             {K::DisplayFailed, "display failed"},
                             {K::Clicked, "clicked"},
                             {K::Hidden, "hidden"},
                             {K::RewardReceived, "reward received"},
                             {K::RevenuePaid, "revenue paid"}});
}

using AdListener = Callback<void(const AdEvent&)>;

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    // Starts the SDK with the user id the attribution service gives; `initialized` runs once
    // the SDK is ready to load.
    virtual void Initialize(const std::string& userId, Callback<void()> initialized) = 0;
    // Whether adverts may be personalised; given before Initialize and again when it changes.
    virtual void SetConsent(bool personalised) = 0;
    // One listener for every format (the game's mediation layer); empty removes it.
    virtual void SetListener(AdListener listener) = 0;
    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Full-screen formats show once ready; the banner and the rectangle show until hidden.
    virtual void Show(AdFormat format, const std::string& placement) = 0;
    virtual void Hide(AdFormat format) = 0;
    // The country of the SDK's configuration, for revenue reports.
    virtual std::string CountryCode() const = 0;
};

class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;
    virtual void Initialize(Callback<void()> initialized) = 0;
    virtual void SetConsent(bool personalised) = 0;
    virtual void SetListener(AdListener listener) = 0;
    // How many app-open units are configured; the game tries them in order.
    virtual int UnitCount() const = 0;
    // Loaded or LoadFailed for the unit of that index follows.
    virtual void Load(int unitIndex) = 0;
    virtual bool IsAvailable() const = 0;
    // Shows the loaded advert: Displayed, RevenuePaid, then Hidden; or DisplayFailed.
    virtual void Show() = 0;
};

} // namespace drift::platform
