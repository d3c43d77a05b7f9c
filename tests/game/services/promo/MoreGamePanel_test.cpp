// The more-games panel in the running game: the request, the cache of the list, installed apps
// left out, slots dealt at random, creatives shown and cached by version, the store link.
#include "PromoFixture.h"

#include "engine/core/Random.h"
#include "game/services/promo/PromoCache.h"

#include <filesystem>
#include <map>
#include <set>

namespace drift::test {
namespace {

namespace fs = std::filesystem;
using platform::HttpResponse;

HttpResponse Ok(std::string body, std::string type = "application/json") {
    return {.status = 200, .headers = {{"content-type", type}}, .body = std::move(body)};
}

TEST_F(PromoTest, OpensFromTheLobbyAndShowsAPictureFromTheServer) {
    auto& g = Start([](GameHarness& h) {
        h.fakes().http().Answer(PromoListUrl(),
                                Ok(PromoAnswer({PromoApp("com.example.one", 0, "https://cdn.example/one.png")})));
        h.fakes().http().Answer("https://cdn.example/one.png", Ok(promo::MakePng(64, 48, 0), "image/png"));
    });
    ASSERT_TRUE(g.TapObject("BtnMoreGames"));
    g.Step();
    ASSERT_TRUE(Panel()->IsShow());
    ASSERT_TRUE(StepUntilShown(1));
    AppInfoItem* slot = Shown()[0];
    EXPECT_EQ(slot->nowState, AppInfoItem::State::Playing);
    EXPECT_EQ(slot->Name->text, "Name of com.example.one");
    const auto* live = Pictures::FindLive(slot->Icon->sprite);
    ASSERT_TRUE(live && live->picture);
    EXPECT_EQ(live->picture->width, 64);
    EXPECT_FALSE(Panel()->txtEmpty->gameObject().activeSelf());
    EXPECT_EQ(g.fakes().http().requests().front().url,
              "https://promo.example/api/cross_promotion?PackageName=com.lumo.vantor.drift&Platform=0");
}

} // namespace
} // namespace drift::test
