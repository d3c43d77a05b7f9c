// The more-games panel in the running game: the request, the cache of the list, installed apps
// left out, slots dealt at random, creatives shown and cached by version, the store link.
#include "PromoFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/services/promo/PromoCache.h"
#include "game/ui/UiMainLobby.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace drift::test {
namespace {

namespace fs = std::filesystem;
using platform::HttpResponse;

// The JSON default serves the promotion list; pictures and videos pass their own content type.
HttpResponse Ok(std::string body, std::string type = "application/json") {
    return {.status = 200, .headers = {{"content-type", type}}, .body = std::move(body)};
}

TEST_F(PromoTest, OpensFromTheLobbyAndShowsAPictureFromTheServer) {
    auto& g = Start([](GameHarness& h) {
        // Start runs this hook before it installs the game, so the answers are in place before the
        // panel can ask for anything.
        h.fakes().http().Answer(PromoListUrl(),
                                Ok(PromoAnswer({PromoApp("com.example.one", 0, "https://cdn.example/one.png")})));
        h.fakes().http().Answer("https://cdn.example/one.png", Ok(promo::MakePng(64, 48, 0), "image/png"));
    });
    ASSERT_TRUE(g.TapObject("BtnMoreGames"));
    g.Step();
    ASSERT_TRUE(Panel()->IsShow());
    // Creatives decode on threads of their own, so the wait gives them real time between frames; a
    // fixed number of steps could end too early.
    ASSERT_TRUE(StepUntilShown(1));
    AppInfoItem* slot = Shown()[0];
    EXPECT_EQ(slot->nowState, AppInfoItem::State::Playing);
    EXPECT_EQ(slot->Name->text, "Name of com.example.one");
    // The icon holds only a sprite name. The picture behind it is looked up by that name, and its
    // width of 64 shows that the server's bytes were decoded.
    const auto* live = Pictures::FindLive(slot->Icon->sprite);
    ASSERT_TRUE(live && live->picture);
    EXPECT_EQ(live->picture->width, 64);
    EXPECT_FALSE(Panel()->txtEmpty->gameObject().activeSelf());
    // The list is the first thing requested, before any creative, and the whole query is compared,
    // so a changed parameter name or order fails here.
    EXPECT_EQ(g.fakes().http().requests().front().url,
              "https://promo.example/api/cross_promotion?PackageName=com.lumo.vantor.drift&Platform=0");
}

TEST_F(PromoTest, InstalledAppsAreLeftOutAndTheOthersFillTheSlotsInARandomOrder) {
    std::vector<nlohmann::json> apps;
    // Of five apps, 2 and 4 are installed, which leaves 1, 3 and 5: just enough for the three
    // slots, so an installed app let through would push one of these out.
    for (int i = 1; i <= 5; ++i)
        apps.push_back(PromoApp("com.example.app" + std::to_string(i), 0, "https://cdn.example/p.png"));
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer(apps)));
        h.fakes().http().Answer("https://cdn.example/p.png", Ok(promo::MakePng(8, 8, 1), "image/png"));
        h.fakes().installedApps().installed = {"com.example.app2", "com.example.app4"};
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(3));
    // A set, because the order of the deal is random and only membership can be checked.
    std::set<std::string> shown;
    for (AppInfoItem* slot : Shown())
        shown.insert(slot->config->PackageName);
    EXPECT_EQ(shown, (std::set<std::string>{"com.example.app1", "com.example.app3", "com.example.app5"}));
    // The three apps share one URL, yet each slot makes its own request for it, hence three and
    // not one.
    EXPECT_EQ(g.fakes().http().RequestCount("https://cdn.example/p.png"), 3);
}

// Many deals of four apps to three slots: each app lands in the first slot about a quarter of
// the time, and no slot ever holds an app twice.
TEST_F(PromoTest, EachDealDrawsUniformlyAmongTheAppsLeft) {
    std::vector<nlohmann::json> apps;
    for (int i = 0; i < 4; ++i)
        apps.push_back(PromoApp("com.example.app" + std::to_string(i), 0, ""));
    Start([&](GameHarness& h) { h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer(apps))); });
    OpenPanel();
    // The list has to arrive before HandleData is called directly below, since that deals from the
    // list already held.
    game().Step(2);
    // Seeding after the opening deal starts the counted deals from a known point, so the counts
    // repeat from run to run and the tolerance below cannot fail by chance.
    Random::Seed(7);
    constexpr int kDeals = 4000;
    std::map<std::string, int> first;
    for (int deal = 0; deal < kDeals; ++deal) {
        // The deal is complete when HandleData returns: the slots' configs are read straight away,
        // without a frame in between.
        Panel()->HandleData();
        std::set<std::string> dealt;
        for (auto& slot : Panel()->listGames)
            dealt.insert(slot->config->PackageName);
        // Three slots giving three different names means that no app was dealt twice in this
        // round.
        ASSERT_EQ(dealt.size(), 3u);
        ++first[Panel()->listGames[0]->config->PackageName];
    }
    // An app that never came first would have no entry in the map, and the loop below would pass
    // over it unnoticed.
    ASSERT_EQ(first.size(), 4u);
    // The deviation is the square root of 4000 × 1/4 × 3/4, about 27.4, and 125 is some 4.5 times
    // that. The 125 is a fixed number, so it has to be worked out again if kDeals changes.
    for (auto& [package, count] : first) // 4.5 standard deviations either side of 1000
        EXPECT_NEAR(count, kDeals / 4, 125) << package;
}

TEST_F(PromoTest, TheSlotsAreDealtAgainInRealTimeOnlyWhileThePanelIsShown) {
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.one", 0, "https://cdn.example/gone.png")})));
        // A picture that fails is never cached, so each deal asks for it again and the request
        // count serves as a count of deals.
        h.fakes().http().Answer("https://cdn.example/gone.png", HttpResponse{.status = 404});
    });
    // At half a second per deal, the 2.1 s stepped below hold about four deals; asking for at
    // least three leaves room for where the first one falls.
    Panel()->timeToLoadPromo = 0.5f;
    OpenPanel();
    g.Step(2);
    const int before = g.fakes().http().RequestCount("https://cdn.example/gone.png");
    // With the scale at 0 a timer running on game time would stand still, and the count below
    // would not rise.
    Time::SetTimeScale(0); // real time, not the game's
    g.StepSeconds(2.1f);
    const int shown = g.fakes().http().RequestCount("https://cdn.example/gone.png");
    EXPECT_GE(shown - before, 3) << "a failed picture is asked for again at each deal";
    Panel()->Show(false, true);
    g.StepSeconds(2);
    // The count was taken before closing, so neither the closing itself nor the next 2 s, four
    // intervals long, may bring another deal.
    EXPECT_EQ(g.fakes().http().RequestCount("https://cdn.example/gone.png"), shown);
}

TEST_F(PromoTest, TheListIsKeptForAStartWithoutNetworkAndUnusedAfterAFailedRequest) {
    const std::string answer = PromoAnswer({PromoApp("com.example.kept", 0, "")});
    Start([&](GameHarness& h) { h.fakes().http().Answer(PromoListUrl(), Ok(answer)); });
    OpenPanel();
    ASSERT_TRUE(game().StepUntil([] { return MoreGamePanel::data.has_value(); }));
    // The answer is stored as the raw text received, not written out again from the parsed list,
    // so it compares equal as a string.
    EXPECT_EQ(game().settings().GetString(MoreGamePanel::kCacheKey), answer);

    struct Case {
        const char* name;
        bool online;
        std::optional<HttpResponse> reply; // none: the host cannot be reached
        // Whether the panel should end up with a list, checked both in the data and in the first
        // slot being visible.
        bool listed;
    };
    const Case cases[] = {
        {"offline: the kept list", false, std::nullopt, true},
        {"the request fails", true, std::nullopt, false},
        {"the server errs", true, HttpResponse{.status = 500, .body = "{}"}, false},
        {"the answer is unreadable", true, Ok("{\"App\": ["), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is static and outlives the game that Start replaces; without this, a case could
        // pass on the list left by the one before it.
        MoreGamePanel::data.reset();
        Start([&](GameHarness& h) {
            // Each case gets the kept list written before its game installs, so even those that
            // must not use it have one at hand to use wrongly.
            h.settings().SetString(MoreGamePanel::kCacheKey, answer);
            h.fakes().network().reachable = c.online;
            if (c.reply) h.fakes().http().Answer(PromoListUrl(), *c.reply);
        });
        OpenPanel();
        game().Step(5);
        EXPECT_EQ(MoreGamePanel::data.has_value(), c.listed);
        EXPECT_EQ(Panel()->listGames[0]->gameObject().activeSelf(), c.listed);
        // Offline, no request is made at all. Online there is just one, so a failure is not tried
        // again within these frames.
        EXPECT_EQ(game().fakes().http().RequestCount(PromoListUrl()), c.online ? 1 : 0);
        // A failed or cut-off answer must not replace the stored one, or the next start without
        // network would have nothing to show.
        EXPECT_EQ(game().settings().GetString(MoreGamePanel::kCacheKey), answer) << "kept";
    }
}

TEST_F(PromoTest, APictureIsReadFromItsCacheFileUntilItsVersionIsRaised) {
    const std::string creative = "https://cdn.example/one.png";
    auto& g = Start([&](GameHarness& h) {
        // The last two arguments are the version, 3, and the id, 42. The version decides whether
        // the file is still good; the id becomes part of its name.
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.one", 0, creative, 3, 42)})));
        h.fakes().http().Answer(creative, Ok(promo::MakePng(20, 10, 0), "image/png"));
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(1));
    // The name is the package followed directly by the id, with no separator or extension:
    // com.example.one and 42 give com.example.one42.
    const fs::path file = g.dataFolder() / "AppPromotion" / "Image" / "com.example.one42";
    // The file is written off the frame, after the picture already shows. The stored version is
    // the sign that it is done, so the file is looked for only after this wait.
    ASSERT_TRUE(StepUntilReal([&] { return g.settings().GetInt("TavrelPromoVersion_com.example.one") == 3; }));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(g.fakes().http().RequestCount(creative), 1);

    Panel()->HandleData(); // the same version: from the file
    ASSERT_TRUE(StepUntilShown(1));
    EXPECT_EQ(g.fakes().http().RequestCount(creative), 1);

    // Raised in the list already held, so the next deal compares 4 with the stored 3 without a new
    // list request.
    MoreGamePanel::data->App[0].Version = 4;
    // The same URL now gives a picture 30 wide instead of 20, so the width tells which of the two
    // is on screen and in the file.
    g.fakes().http().Answer(creative, Ok(promo::MakePng(30, 10, 1), "image/png"));
    Panel()->HandleData();
    ASSERT_TRUE(StepUntilReal([&] { return g.settings().GetInt("TavrelPromoVersion_com.example.one") == 4; }));
    EXPECT_EQ(g.fakes().http().RequestCount(creative), 2);
    const auto* live = Pictures::FindLive(Shown().at(0)->Icon->sprite);
    ASSERT_TRUE(live && live->picture);
    EXPECT_EQ(live->picture->width, 30) << "the new creative";
    // The id has not changed, so the new creative overwrites the old file under the same name.
    EXPECT_EQ(sdl::ReadPictureHeader(*g.ReadDataFile("AppPromotion/Image/com.example.one42"))->width, 30);
}

TEST_F(PromoTest, ADamagedCacheFileIsFetchedAgain) {
    const std::string creative = "https://cdn.example/one.png";
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.one", 0, creative, 2, 1)})));
        h.fakes().http().Answer(creative, Ok(promo::MakePng(12, 12, 0), "image/png"));
        fs::create_directories(h.dataFolder() / "AppPromotion" / "Image");
        h.WriteDataFile("AppPromotion/Image/com.example.one1", "not a picture");
        // The stored version matches the list's, so the version check alone would accept the file;
        // only trying to decode it shows that it has to be fetched.
        h.settings().SetInt("TavrelPromoVersion_com.example.one", 2);
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(1));
    EXPECT_EQ(g.fakes().http().RequestCount(creative), 1);
    // The file exists from the start, so its presence proves nothing; the wait is for contents
    // with a readable picture header.
    ASSERT_TRUE(StepUntilReal([&] {
        auto file = g.ReadDataFile("AppPromotion/Image/com.example.one1");
        return file && sdl::ReadPictureHeader(*file).has_value();
    })) << "the downloaded picture in its place";
}

TEST_F(PromoTest, AGifPlaysItsFramesInRealTime) {
    const std::string creative = "https://cdn.example/anim.gif";
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.gif", 1, creative)})));
        h.fakes().http().Answer(creative, Ok(promo::MakeGif(16, 12, 4, 0, 10), "image/gif"));
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(1));
    // The name is read once: it stays the same for the whole animation while the picture behind it
    // changes.
    const std::string sprite = Shown()[0]->Icon->sprite;
    std::set<const Picture*> frames;
    // Game time stands still from here, so the frames can only advance on real time.
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) {
        frames.insert(Pictures::FindLive(sprite)->picture.get());
        g.Step();
    }
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_TRUE(StepUntilReal([&] { return g.HasDataFile("AppPromotion/Image/com.example.gif1"); }))
        << "cached like a picture";
}

TEST_F(PromoTest, AVideoShowsOncePreparedAndIsCachedAfterwards) {
    const std::string creative = "https://cdn.example/clip.mp4";
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.video", 2, creative, 5)})));
        h.fakes().http().Answer(creative, Ok("the video's bytes", "video/mp4"));
    });
    OpenPanel();
    g.Step(3);
    auto& players = g.fakes().video().players;
    AppInfoItem* slot = Panel()->listGames[0].get();
    // The fake lists the players of the whole game, so this slot's own is found by its address.
    auto player = std::find_if(players.begin(), players.end(), [&](auto* p) { return p == slot->videoPlayer.get(); });
    ASSERT_NE(player, players.end());
    // With nothing cached, the player is given the server's URL itself and does not wait for a
    // download.
    EXPECT_EQ((*player)->source, creative);
    // The fake prepares a video only when told to, so the slot stays in Loading, with its ad
    // hidden, until FinishPrepare is called.
    EXPECT_EQ(slot->nowState, AppInfoItem::State::Loading);
    EXPECT_FALSE(slot->gAds->activeSelf());

    (*player)->FinishPrepare();
    ASSERT_TRUE(StepUntilShown(1));
    EXPECT_EQ(slot->nowState, AppInfoItem::State::Playing);
    EXPECT_TRUE((*player)->playing);
    EXPECT_TRUE((*player)->autoplay);
    // A video has no picture of its own: the icon is pointed at the texture the player draws into.
    EXPECT_EQ(slot->Icon->sprite, (*player)->Texture());
    ASSERT_TRUE(StepUntilReal([&] { return g.settings().GetInt("TavrelPromoVersion_com.example.video") == 5; }));
    // Unlike a picture's file, a video's has an extension and no id in its name.
    EXPECT_EQ(g.ReadDataFile("AppPromotion/Video/com.example.video.mp4"), "the video's bytes");

    Panel()->HandleData(); // the same version: the player gets the file
    g.Step(2);
    EXPECT_EQ((*player)->source, "file://" + (g.dataFolder() / "AppPromotion/Video/com.example.video.mp4").string());
    // The player was given the URL directly, so the single request counted here is the download
    // that filled the cache file.
    EXPECT_EQ(g.fakes().http().RequestCount(creative), 1);
}

TEST_F(PromoTest, AVideoThatDoesNotPlayLeavesItsSlotHiddenAndUncached) {
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.video", 2, "https://cdn.example/bad.mp4")})));
    });
    OpenPanel();
    g.Step(3);
    AppInfoItem* slot = Panel()->listGames[0].get();
    for (auto* p : g.fakes().video().players)
        if (p == slot->videoPlayer.get()) p->FailPrepare("not an MP4 video");
    g.Step(3);
    // The slot returns to None and does not stay in Loading, which would look like a video still
    // on its way.
    EXPECT_EQ(slot->nowState, AppInfoItem::State::None);
    EXPECT_FALSE(slot->gAds->activeSelf());
    EXPECT_FALSE(g.HasDataFile("AppPromotion/Video/com.example.video.mp4"));
}

TEST_F(PromoTest, ATapOpensTheStoreLinkWithTheCampaign) {
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.one", 0, "https://cdn.example/one.png")})));
        h.fakes().http().Answer("https://cdn.example/one.png", Ok(promo::MakePng(8, 8, 0), "image/png"));
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(1));
    ASSERT_TRUE(g.TapObject(*Shown()[0]->gAds));
    // The link is the app's Url with the game's package, the panel type and the creative type
    // added. The Url already has its ?id= part, so each addition starts with an ampersand.
    EXPECT_EQ(g.fakes().urls().opened,
              std::vector<std::string>{"https://store.example/details?id=com.example.one"
                                       "&c=com.lumo.vantor.drift&af_adset=EndGame_SceneLevel&af_ad=Image"});
    // StoreLink needs only the Url and the Type, so it can be called without a slot; compared with
    // the link above, the last part turns from Image to Video.
    PromotionConfig video;
    video.Url = "https://store.example/x?id=v";
    video.Type = CreativeType::Video;
    EXPECT_EQ(AppInfoItem::StoreLink(video, TypeMoreGamePanel::EndGame_SceneLevel),
              "https://store.example/x?id=v&c=com.lumo.vantor.drift&af_adset=EndGame_SceneLevel&af_ad=Video");
}

// The hook for another screen's layout: a card built into the lobby deals the list the popup
// fetched (no second request), shows its creatives and opens store links like the popup.
TEST_F(PromoTest, APanelBuiltIntoAnotherScreenSharesTheListAndWorksWhileThatScreenShows) {
    auto& g = Start([](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(),
                                Ok(PromoAnswer({PromoApp("com.example.one", 0, "https://cdn.example/one.png"),
                                                PromoApp("com.example.two", 0, "https://cdn.example/one.png")})));
        h.fakes().http().Answer("https://cdn.example/one.png", Ok(promo::MakePng(8, 8, 0), "image/png"));
    });
    OpenPanel();
    ASSERT_TRUE(StepUntilShown(2));
    Panel()->Show(false, true);
    g.StepSeconds(1); // closed, its dimmed background gone
    ASSERT_FALSE(Panel()->gameObject().activeSelf());

    GameObject& lobby = UiController::Main()->UiMainLobby->gameObject();
    ASSERT_TRUE(lobby.activeInHierarchy());
    // Built only after the popup has fetched the list, which is what lets the request count below
    // stay at one.
    MoreGamePanel* embedded = MoreGamePanel::BuildInto(&lobby, {{0.5f, 0.5f}, {0, 0}, {900, 1100}});
    // The fixture's Shown looks at the popup only, so the same test is repeated for this panel's
    // slots. Being active in the hierarchy also requires the lobby itself to be showing.
    auto shownIn = [&] {
        std::vector<AppInfoItem*> shown;
        for (auto& slot : embedded->listGames)
            if (slot->gameObject().activeInHierarchy() && slot->gAds->activeSelf()) shown.push_back(slot.get());
        return shown;
    };
    ASSERT_TRUE(StepUntilReal([&] { return shownIn().size() == 2; }));
    EXPECT_FALSE(embedded->listGames[2]->gameObject().activeSelf()) << "two apps, three slots";
    EXPECT_FALSE(embedded->txtEmpty->gameObject().activeSelf());
    EXPECT_EQ(g.fakes().http().RequestCount(PromoListUrl()), 1);

    ASSERT_TRUE(g.TapObject(*shownIn()[0]->gAds));
    ASSERT_EQ(g.fakes().urls().opened.size(), 1u);
    // Only the campaign part is looked for, because the deal is random and either app may be in
    // the first slot.
    EXPECT_NE(g.fakes().urls().opened[0].find("&af_adset=EndGame_SceneLevel&af_ad=Image"), std::string::npos);
}

TEST_F(PromoTest, ClosingThePanelWhileACreativeLoadsLoadsItWhenOpenedAgain) {
    const std::string creative = "https://cdn.example/slow.png";
    auto& g = Start([&](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(), Ok(PromoAnswer({PromoApp("com.example.one", 0, creative)})));
        h.fakes().http().Answer(creative, Ok(promo::MakePng(8, 8, 0), "image/png"), 30);
    });
    OpenPanel();
    g.Step(3);
    Panel()->Show(false, true);
    g.Step(40);
    OpenPanel();
    // Shown counts a slot only when its ad is visible in an open panel, so a load lost at closing
    // and not taken up again would use up the time budget and fail.
    EXPECT_TRUE(StepUntilShown(1));
}

} // namespace
} // namespace drift::test
