// The more-games panel against a hostile promotion server on loopback, through the real libcurl
// client, the SDL picture decoder and the FFmpeg video player. Every case must leave the game
// running, write nothing outside AppPromotion/, and refuse what is hostile. The test prints
// "hostile cases: N of N refused".
#include "PromoFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Application.h"
#include "platform/DesktopServices.h"
#include "platform/http/CurlHttpClient.h"
#include "support/LoopbackServer.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace drift::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Points the more-games panel of a running game at a local server that answers badly, and checks
// that each answer is refused and leaves no file outside the promotion folder. A case supplies its
// routes, a test for when its outcome is known and a verdict; `Run` plays it in a fresh game,
// stepping frames in real time, and compares listings of the data folder taken before and after.
// The panel's list is static and outlives a game, so it is cleared before each start. A second
// test takes good creatives through download, offline reuse and a new version.
std::set<std::string> ListOutside(const fs::path& data) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Has its own error code, so a failed path conversion skips one entry without ending the
        // walk.
        std::error_code relativeError;
        const std::string relative = fs::relative(it->path(), data, relativeError).generic_string();
        // `rfind(text, 0) == 0` means "starts with", so files whose names extend settings.db are
        // left out too. The mark of temporary files is looked for anywhere in the path.
        if (relativeError || relative.empty() || relative.rfind("AppPromotion", 0) == 0 ||
            relative.rfind("settings.db", 0) == 0 || relative.find(".tmp-") != std::string::npos)
            continue;
        files.insert(relative);
    }
    return files;
}

// Every path of the data folder but AppPromotion/ and the settings database: what a case may not
// add to. The game's own saves run off the frame, so their temporary files come and go: a
// listing counts once two in a row agree.
std::set<std::string> Outside(const fs::path& data) {
    std::set<std::string> last = ListOutside(data);
    // Bounded, so a folder that keeps changing can't hang the test; after twenty more listings the
    // latest one is returned as it is.
    for (int i = 0; i < 20; ++i) {
        std::set<std::string> next = ListOutside(data);
        if (next == last) break;
        last = std::move(next);
    }
    return last;
}

// Counts regular files at every depth, but not folders. A folder that does not exist gives 0, so
// "nothing cached" also holds when the cache was never created.
std::size_t FilesUnder(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        n += it->is_regular_file(ec) ? 1 : 0;
    return n;
}

class HostileServerTest : public PromoTest {
protected:
    LoopbackServer server_;
    // Stays empty when no H.264 encoder is available; the tests check this first, because the
    // video cases would otherwise serve an empty body.
    std::string mp4_ = promo::MakeMp4(64, 48, 4, 15, 0);

    // One bad answer as three steps that `Run` calls in order: set up the routes, wait, judge.
    // `settled` may be left null, and the test then fills in a general condition.
    struct Case {
        std::string name;
        // Routes the server's answer for this case's list (at `list`) and creatives.
        std::function<void(LoopbackServer&, const std::string& list, const std::string& base)> serve;
        // True once the outcome is known; then `refused` judges it.
        std::function<bool()> settled;
        std::function<bool()> refused;
    };

    // A list of one app whose creative is served at `path` on this server.
    std::string OneApp(const std::string& package, int type, const std::string& path, std::string url = "") {
        auto app = PromoApp(package, type, server_.Url(path));
        // An empty argument keeps the store link that `PromoApp` sets; only the store-link cases
        // replace it.
        if (!url.empty()) app["Url"] = url;
        return PromoAnswer({app});
    }

    // Runs a case in a fresh game; false when it did not settle or was not refused.
    bool Run(const Case& c, int index) {
        // One server serves all the cases, so each gets its own path, such as /case3, and can't be
        // answered by the routes of another.
        const std::string prefix = "/case" + std::to_string(index);
        const std::string base = server_.Url(prefix);
        const std::string request = MoreGamePanel::RequestUrl(prefix);
        // `RequestUrl` is given the bare prefix and not the full address, so its result is a path
        // on the server. The query is cut off to get the route; without a "?" `find` gives `npos`
        // and the whole text is kept.
        c.serve(server_, request.substr(0, request.find('?')), prefix);
        // A list left over from the previous case would make `NoList` false and could fill the
        // slots with old apps.
        MoreGamePanel::data.reset();
        auto& g = Start([&](GameHarness& h) {
            auto& s = h.fakes().services();
            s.settings.Set("promo_url", base);
            auto http = platform::MakeDesktopHttpClient(s.settings);
            // The time limit is shorter than the 4 s stall used below. The 8 MiB limit is larger
            // than the 2 MiB list and the 6 MiB picture, so those two must be stopped by the
            // smaller caps of the list and the picture.
            http->SetLimits({.connectTimeout = 2s, .totalTimeout = 1500ms, .maxBytes = 8u << 20, .maxRedirects = 5});
            // The video players are made from the client before the pointer is moved. The move
            // leaves `http` null, but the client itself stays at the same address.
            s.video = platform::MakeDesktopVideoPlayers(*s.mainThread, *http);
            s.http = std::move(http);
            s.urls = platform::MakeDesktopUrlOpener();
        });
        // Taken after the start, so files the game writes on starting are part of the baseline.
        const auto before = Outside(g.dataFolder());
        OpenPanel();
        const bool settled = StepUntilReal([&] { return c.settled(); }, 8s);
        // A few more frames give late work, such as a write begun by the last answer, a chance to
        // show up in the second listing.
        g.Step(10);
        EXPECT_TRUE(settled) << c.name << ": did not settle";
        EXPECT_EQ(Outside(g.dataFolder()), before) << c.name << ": wrote outside AppPromotion/";
        // `settled` comes first because some verdicts take the first shown item, which may not
        // exist if the case never settled. The listing is made again after the verdict, which may
        // itself act on the game by tapping.
        const bool refused = settled && c.refused() && Outside(g.dataFolder()) == before;
        EXPECT_TRUE(refused) << c.name;
        return refused;
    }

    // A picture shown whose store link the URL service must refuse on a tap.
    Case StoreLinkCase(std::string name, std::string link, const std::string& png) {
        // Keeps the text up to and including the colon, so "javascript:alert(1)//" gives
        // "javascript:".
        const std::string scheme = link.substr(0, link.find(':') + 1);
        return {std::move(name),
                [this, link, png](LoopbackServer& s, const std::string& list, const std::string& p) {
                    // The picture itself is good, so the item is shown and can be tapped; only its
                    // link is bad.
                    s.Serve(list, {.body = OneApp("com.example.link", 0, p + "/l.png", link)});
                    s.Serve(p + "/l.png", {.body = png, .contentType = "image/png"});
                },
                [this] { return !Shown().empty(); },
                [this, scheme] {
                    // Drops earlier log lines, so a refusal found afterwards must come from this
                    // tap.
                    Log::ClearRecent();
                    game().TapObject(*Shown()[0]->gAds);
                    // The tap reached the URL service, which said no.
                    return Log::Contains("Refused to open \"" + scheme) &&
                           Application::lastOpenedURL().rfind(scheme, 0) != 0;
                }};
    }

    // The first slot dealt, shown or not.
    AppInfoItem& Slot() { return *Panel()->listGames[0]; }
    // Says only that the panel has given the slot an app. Its creative may still be loading or may
    // have failed.
    bool Dealt() { return Slot().gameObject().activeSelf() && Slot().config.has_value(); }
    bool NoList() { return !MoreGamePanel::data && Shown().empty(); }
    // The outcome for a bad creative: the app was accepted, but its slot has gone back to None,
    // nothing is on show and no file was kept.
    bool HiddenAndUncached() {
        return Dealt() && Slot().nowState == AppInfoItem::State::None && Shown().empty() &&
               FilesUnder(game().dataFolder() / "AppPromotion") == 0;
    }
};

TEST_F(HostileServerTest, EveryHostileAnswerIsRefusedAndTheGameGoesOn) {
    ASSERT_FALSE(mp4_.empty()) << "no H.264 encoder";
    const std::string png = promo::MakePng(24, 16, 3);
    // Shared through a pointer because the lambda is copied along with its case. The first poll
    // sets the start time, and the case settles more than 2 s later, when the 1.5 s limit must
    // have passed.
    const auto stallStart = std::make_shared<std::chrono::steady_clock::time_point>();
    const std::vector<Case> cases = {
        {"the list stalls past the time limit",
         [](LoopbackServer& s, const std::string& list, const std::string&) { s.Stall(list, 4s); },
         [stallStart]() { // the time limit (1.5 s) has passed
             // A default-constructed time point stands for "not started yet".
             if (*stallStart == std::chrono::steady_clock::time_point{})
                 *stallStart = std::chrono::steady_clock::now();
             return std::chrono::steady_clock::now() - *stallStart > 2s;
         },
         [this]() { return NoList(); }},
        {"the list is larger than its cap",
         [](LoopbackServer& s, const std::string& list, const std::string&) { s.Oversized(list, 2u << 20, false); },
         nullptr, [this]() { return NoList(); }},
        {"the list redirects to file:",
         [](LoopbackServer& s, const std::string& list, const std::string&) { s.Redirect(list, "file:///etc/passwd"); },
         nullptr, [this]() { return NoList(); }},
        {"the list is malformed JSON",
         [](LoopbackServer& s, const std::string& list, const std::string&) { s.Serve(list, {.body = "{\"App\": [{\"Name\": "}); },
         nullptr,
         [this]() { return NoList() && game().settings().GetString(MoreGamePanel::kCacheKey).empty(); }},
        {"fields of the wrong type read as empty",
         [](LoopbackServer& s, const std::string& list, const std::string&) {
             // Wrong types are not converted: the version "2" reads as 0, the type "Video" as
             // Image, and the number, array and object given for texts as empty. The bare 7 is not
             // an app and is dropped, which leaves one entry.
             s.Serve(list, {.body = R"({"App": [{"Name": "Kept", "PackageName": 5, "Version": "2", "Type": "Video",
                                        "Url": ["x"], "Creative": {"a": 1}, "Unknown": true}, 7]})"});
         },
         [this]() { return Dealt(); },
         [this]() {
             const PromotionConfig& c = *Slot().config;
             return MoreGamePanel::data->App.size() == 1 && c.Name == "Kept" && c.PackageName.empty() &&
                    c.Version == 0 && c.Type == CreativeType::Image && c.Url.empty() && c.Creative.empty();
         }},
        {"a package name of ../../x",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("../../x", 0, p + "/x.png")});
             // The picture is good, so the app may still be shown; what must not happen is that
             // its package name becomes part of a file path.
             s.Serve(p + "/x.png", {.body = png, .contentType = "image/png"});
         },
         [this]() { return !Shown().empty(); },
         [this]() {
             // Cached pictures lie in AppPromotion/Image under the package name and a number. From
             // there ../../x0 would be x0 in the data folder itself, so that place is checked as
             // well as the cache.
             return FilesUnder(game().dataFolder() / "AppPromotion") == 0 && !fs::exists(game().dataFolder() / "x0") &&
                    !fs::exists(game().dataFolder() / "x1");
         }},
        {"a package name of a/b, with a video",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             // The slash would turn the package name into a folder and a file. The video may play,
             // but it must not be stored.
             s.Serve(list, {.body = OneApp("a/b", 2, p + "/v.mp4")});
             s.Serve(p + "/v.mp4", {.body = mp4_, .contentType = "video/mp4"});
         },
         [this]() { return !Shown().empty(); },
         [this]() { return FilesUnder(game().dataFolder() / "AppPromotion") == 0; }},
        {"a picture larger than its cap",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("com.example.big", 0, p + "/big.png")});
             s.Oversized(p + "/big.png", 6u << 20, false);
         },
         nullptr,
         [this]() { return HiddenAndUncached(); }},
        {"a creative that is not a picture",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("com.example.html", 0, p + "/fake.png")});
             // The content type claims a picture, so the refusal has to come from the bytes
             // themselves.
             s.Serve(p + "/fake.png", {.body = "<html>no picture</html>", .contentType = "image/png"});
         },
         nullptr, [this]() { return HiddenAndUncached(); }},
        {"a picture address that redirects to file:",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("com.example.redirect", 0, p + "/r.png")});
             s.Redirect(p + "/r.png", "file:///etc/hostname");
         },
         nullptr, [this]() { return HiddenAndUncached(); }},
        {"a video cut short in transfer",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("com.example.cut", 2, p + "/cut.mp4")});
             // Announces the full length but sends half, so the transfer itself is incomplete.
             s.Truncated(p + "/cut.mp4", mp4_.substr(0, mp4_.size() / 2), mp4_.size());
         },
         nullptr, [this]() { return HiddenAndUncached(); }},
        {"a truncated video file",
         [&](LoopbackServer& s, const std::string& list, const std::string& p) {
             s.Serve(list, {.body = OneApp("com.example.half", 2, p + "/half.mp4")});
             // The same half file, but sent with its own length. The transfer succeeds, and the
             // fault can be found only by reading the video.
             s.Serve(p + "/half.mp4", {.body = mp4_.substr(0, mp4_.size() / 2), .contentType = "video/mp4"});
         },
         nullptr, [this]() { return HiddenAndUncached(); }},
        StoreLinkCase("a store link to javascript:", "javascript:alert(1)//", png),
        StoreLinkCase("a store link to file:", "file:///etc/passwd?", png),
    };
    int refused = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Copied because the table is const and a missing `settled` is filled in below.
        Case c = cases[i];
        if (!c.settled) {
            // Settled once the panel's request (or its creative's) has been answered: the slot is
            // dealt and back to None, or the list never came.
            c.settled = [this]() {
                // In the second branch, no pending request is not enough, because that also holds
                // before the panel has asked; the panel must be active too.
                return (Dealt() && Slot().nowState == AppInfoItem::State::None) ||
                       (!MoreGamePanel::data && game().fakes().services().http->pendingCount() == 0 &&
                        Panel()->gameObject().activeInHierarchy());
            };
        }
        refused += Run(c, static_cast<int>(i)) ? 1 : 0;
    }
    std::printf("hostile cases: %d of %zu refused\n", refused, cases.size());
    EXPECT_EQ(refused, static_cast<int>(cases.size()));
}

// The good path on the same server: creatives cached, reused on the next start without network,
// downloaded again when the version changes.
TEST_F(HostileServerTest, CreativesAreCachedReusedOfflineAndFetchedAgainForANewVersion) {
    ASSERT_FALSE(mp4_.empty()) << "no H.264 encoder";
    auto list = [&](int version) {
        // The last argument ends up in the cached file name, com.example.pic9, which the test
        // looks for later.
        auto picture = PromoApp("com.example.pic", 0, server_.Url("/c/pic.png"), version, 9);
        auto video = PromoApp("com.example.vid", 2, server_.Url("/c/vid.mp4"), version);
        return PromoAnswer({picture, video});
    };
    server_.Serve("/c/pic.png", {.body = promo::MakePng(40, 30, 1), .contentType = "image/png"});
    server_.Serve("/c/vid.mp4", {.body = mp4_, .contentType = "video/mp4"});
    server_.Serve("/good/api/cross_promotion", {.body = list(1)});
    fs::path data;
    // Starts a fresh game, online or offline. Once `data` is set, the game receives a copy of that
    // folder first and so behaves like a restart on the same device.
    auto start = [&](bool online) {
        MoreGamePanel::data.reset();
        auto& g = Start([&](GameHarness& h) {
            auto& s = h.fakes().services();
            s.settings.Set("promo_url", server_.Url("/good"));
            auto http = platform::MakeDesktopHttpClient(s.settings);
            s.video = platform::MakeDesktopVideoPlayers(*s.mainThread, *http);
            s.http = std::move(http);
            h.fakes().network().reachable = online;
            if (!data.empty()) { // the same device as before
                fs::copy(data, h.dataFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                // The settings must be opened again, or the game would not see the versions stored
                // in the copied database.
                Settings::ResetMain();
            }
        });
        OpenPanel();
        // Both creatives must appear on every start, including the offline one, where they can
        // come only from the cache.
        EXPECT_TRUE(StepUntilShown(2));
        return &g;
    };
    GameHarness* g = start(true);
    // Being shown does not prove that a creative was stored, so the test also waits until both
    // versions are recorded before it looks at the files.
    ASSERT_TRUE(StepUntilReal([&] {
        return g->settings().GetInt("TavrelPromoVersion_com.example.pic") == 1 &&
               g->settings().GetInt("TavrelPromoVersion_com.example.vid") == 1;
    }));
    EXPECT_TRUE(g->HasDataFile("AppPromotion/Image/com.example.pic9"));
    EXPECT_EQ(g->ReadDataFile("AppPromotion/Video/com.example.vid.mp4"), mp4_);
    // The process id in the name keeps test runs going on at the same time apart, and a leftover
    // folder of that name is removed before the copy.
    data = fs::temp_directory_path() / ("drift-promo-device-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(g->dataFolder(), data, fs::copy_options::recursive);

    // Counts taken after the first start; the offline start must leave both unchanged.
    const int picRequests = server_.RequestCount("/c/pic.png"), listRequests = server_.RequestCount("/good/api/cross_promotion");
    g = start(false);
    EXPECT_EQ(server_.RequestCount("/c/pic.png"), picRequests) << "from the cache";
    EXPECT_EQ(server_.RequestCount("/good/api/cross_promotion"), listRequests) << "offline";

    server_.Serve("/good/api/cross_promotion", {.body = list(2)});
    // `data` still holds the state of version 1, so this start finds 1 stored against 2 in the
    // list and has to download again.
    g = start(true);
    ASSERT_TRUE(StepUntilReal([&] { return g->settings().GetInt("TavrelPromoVersion_com.example.pic") == 2; }));
    // Exactly one more request: the offline start made none, and the new version is fetched once.
    EXPECT_EQ(server_.RequestCount("/c/pic.png"), picRequests + 1);
    fs::remove_all(data);
}

} // namespace
} // namespace drift::test
