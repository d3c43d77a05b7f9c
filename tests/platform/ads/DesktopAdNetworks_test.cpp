// The desktop's simulated advert network in a running engine: latency and fill, the advert the
// player sees with its countdown and close, a rewarded video that pays only when watched to the
// end, one full-screen advert at a time, and the banner in the bottom band.
#include "platform/DesktopServices.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift::platform;

namespace {

// Plays simulated adverts in a running engine and compares the events they report with what is on
// screen. Start builds the services and an engine and attaches one recorder to both advert
// interfaces; Run then moves time forward frame by frame and delivers the mailbox, which is how
// loads finish and events arrive. A test therefore alternates between a request, a Run long enough
// for it and a look at the events or the named objects. Times are engine time, so no test sleeps.
class DesktopAdNetworkTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> overrides) {
        // The tests' waits rest on these two numbers: a load is unfinished at 0.4 s and done at
        // 0.6 s, and a countdown lasts 2 s.
        overrides.insert(overrides.begin(), {"ads_load_seconds=0.5", "ads_video_seconds=2"});
        // A test may call Start again. The old engine has to go before the services it runs with
        // are replaced.
        engine.reset();
        services = MakeDesktopServices(PlatformSettings::Load("", nullptr, overrides));
        engine = std::make_unique<drift::Engine>();
        auto record = [this](const AdEvent& e) { events.push_back(e); };
        // Both interfaces write to the same list, so the order of events between them can be
        // checked too.
        services->ads->SetListener({owner, record});
        services->appOpenAds->SetListener({owner, record});
    }
    // Frames of 1/60 s, the mailbox delivered after each as the game does.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.4 s is 24 frames even when the float
        // product comes out slightly below 24.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            engine->StepFrames(1);
            services->mainThread->Deliver(drift::Time::unscaledTime());
        }
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const AdEvent& e : events)
            kinds.push_back(std::string(drift::EnumName(e.kind)));
        return kinds;
    }
    // Active or not.
    drift::GameObject* Named(const std::string& name) const {
        // Objects already marked for destruction are passed over, so an advert that has been
        // closed counts as gone.
        for (const auto& object : engine->AllObjects())
            if (object->name() == name && !object->destroyRequested()) return object.get();
        return nullptr;
    }
    // False when no such object exists, otherwise what the button's own Click returns. The named
    // object must have a Button.
    bool Click(const std::string& name) const {
        drift::GameObject* object = Named(name);
        return object && object->GetComponent<drift::Button>()->Click();
    }

    drift::Lifetime owner;              // owns the listeners handed to the services
    std::unique_ptr<Services> services; // outlives the engine
    std::unique_ptr<drift::Engine> engine;
    std::vector<AdEvent> events;
};

TEST_F(DesktopAdNetworkTest, LoadsAnswerAfterTheLatencyAsTheModeSays) {
    struct Case {
        std::vector<std::string> settings;
        const char* kind;
        const char* error;
    };
    // Fill mode with a fill rate of 0 fails just as the mode without adverts does; offline fails
    // with an error of its own.
    for (const Case& c : {Case{{"ads=fill"}, "loaded", ""},
                          Case{{"ads=none"}, "load failed", "no fill"},
                          Case{{"ads=fill", "ads_fill_rate=0"}, "load failed", "no fill"},
                          Case{{"ads=offline"}, "load failed", "no internet connection"}}) {
        SCOPED_TRACE(c.settings.back());
        events.clear();
        Start(c.settings);
        services->ads->Load(AdFormat::Rewarded);
        // 0.4 s is short of the 0.5 s latency; the next 0.2 s takes the total to 0.6 s and past
        // it.
        Run(0.4f);
        EXPECT_TRUE(events.empty()) << "still loading";
        Run(0.2f);
        ASSERT_EQ(Kinds(), std::vector<std::string>{c.kind});
        EXPECT_EQ(events[0].error, c.error);
        // The expected error is empty only for the case that loads, so readiness must match
        // exactly that.
        EXPECT_EQ(services->ads->IsReady(AdFormat::Rewarded), std::string(c.error).empty());
    }
}

TEST_F(DesktopAdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float closeAfter; // seconds after the show
        const char* button;
        std::vector<std::string> kinds;
    };
    // The video lasts 2 s: closing at 2.2 s brings the reward, skipping at 1 s does not. Revenue
    // is paid in both cases, since it comes with the display and not with the end of the video.
    const Case cases[] = {
        {"watched", 2.2f, "BtnCloseAdvert",
         {"loaded", "displayed", "revenue paid", "reward received", "hidden"}},
        {"skipped", 1.0f, "BtnSkipAdvert", {"loaded", "displayed", "revenue paid", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Start({"ads=fill"});
        services->ads->Load(AdFormat::Rewarded);
        Run(0.6f);
        services->ads->Show(AdFormat::Rewarded, "video_hint");
        Run(0.1f);
        ASSERT_NE(Named("DesktopAdvert"), nullptr) << "the advert is drawn over the game";
        EXPECT_FALSE(Named("BtnCloseAdvert")->activeSelf()) << "no close during the countdown";
        // After 0.1 s there are 1.9 s left, shown rounded up to 2.
        EXPECT_EQ(Named("Countdown")->GetComponent<drift::Text>()->text, "Reward in 2");
        // 0.1 s has already run since the show, so the click comes closeAfter seconds after it.
        Run(c.closeAfter - 0.1f);
        ASSERT_TRUE(Click(c.button));
        Run(0.1f);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_EQ(Named("DesktopAdvert"), nullptr);
        // Index 2 is "revenue paid" in both expected lists.
        const AdEvent& paid = events[2];
        EXPECT_GT(paid.revenue, 0);
        EXPECT_LT(paid.revenue, 0.05) << "US dollars for one impression";
        EXPECT_EQ(paid.placement, "video_hint");
        EXPECT_FALSE(services->ads->IsReady(AdFormat::Rewarded)) << "each advert shows once";
    }
}

TEST_F(DesktopAdNetworkTest, OneFullScreenAdvertIsOnScreenAtATimeWhicheverSdkAsks) {
    Start({"ads=fill"});
    services->ads->Load(AdFormat::Interstitial);
    services->appOpenAds->Load(0);
    Run(0.6f);
    ASSERT_TRUE(services->appOpenAds->IsAvailable());
    services->ads->Show(AdFormat::Interstitial, "end_game_win");
    // The interstitial has the screen, so this show is answered with a failure; it is not kept for
    // later.
    services->appOpenAds->Show();
    Run(0.1f);
    // Two loads, the interstitial's display and revenue, and the refused app-open advert make
    // five.
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.back().kind, AdEvent::Kind::DisplayFailed);
    EXPECT_EQ(events.back().format, AdFormat::AppOpen);
    EXPECT_EQ(events.back().error, "another advert is on screen");
    // An interstitial can only be closed once its countdown is over.
    drift::GameObject* close = Named("BtnCloseAdvert");
    EXPECT_FALSE(close->activeSelf());
    // Together with the 0.1 s above this is 2.1 s, just past the countdown.
    Run(2.0f);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_TRUE(Click("BtnCloseAdvert"));
    Run(0.1f);
    EXPECT_EQ(events.back().kind, AdEvent::Kind::Hidden);
}

TEST_F(DesktopAdNetworkTest, TheBannerShowsInTheBottomBandUntilHidden) {
    Start({"ads=fill"});
    // No Load comes first: showing a banner also loads it, and it appears once the latency has
    // passed.
    services->ads->Show(AdFormat::Banner, "");
    Run(0.6f);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"loaded", "displayed", "revenue paid"}));
    drift::GameObject* band = Named("Banner");
    ASSERT_NE(band, nullptr);
    const drift::Rect bounds = band->GetComponent<drift::RectTransform>()->CanvasBounds();
    EXPECT_FLOAT_EQ(bounds.y, 0);
    EXPECT_FLOAT_EQ(bounds.height, kBannerReferenceHeight);
    EXPECT_FLOAT_EQ(bounds.width, drift::kReferenceWidth);
    services->ads->Hide(AdFormat::Banner);
    Run(0.1f);
    EXPECT_EQ(Named("DesktopBanner"), nullptr);
}

} // namespace
