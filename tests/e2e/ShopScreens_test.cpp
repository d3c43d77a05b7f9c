// The shop and the lucky wheel drawn offscreen through the desktop renderer, and the level's
// character wearing what was bought, checked by pixel probes. The pictures stay in the build
// folder (shop-*.png) for a look.
#include "Picture.h"
#include "support/GameHarness.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/player/Player.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/shop/LuckyWheel.h"
#include "game/ui/shop/ShopCharacter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using drift::test::GameHarness;
using namespace drift::test::e2e;

namespace {

class ShopPictureTest : public ::testing::Test {
protected:
    GameHarness game;
    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        game.StepSeconds(0.5f);
    }
    fs::path Shoot(const std::string& name) {
        fs::path path = fs::path(DRIFT_TEST_BINARY_DIR) / ("shop-" + name + ".png");
        EXPECT_TRUE(ShootOffscreen(game.engine(), path));
        return path;
    }
};

// The colour at a point of the board character's art (128 x 128, y down) in a picture.
Pixel OnCharacter(const Picture& picture, drift::Vec2 art) {
    Player* player = GameManager::Instance->CurrentLevelManager()->player.get();
    const float size = player->skeleton->GetComponent<drift::SpriteRenderer>()->size.y;
    const drift::Vec3 at = player->transform().position() +
                           drift::Vec3((art.x - 64) / 128 * size, (64 - art.y) / 128 * size, 0);
    return picture.AtViewport(drift::Camera::main()->WorldToViewportPoint(at));
}

TEST_F(ShopPictureTest, TheShopAndTheWheelAreDrawnOverTheLobby) {
    UiController::Main()->OpenShopCharacter();
    game.StepSeconds(0.5f);
    Picture shop(Shoot("shop"));
    ASSERT_TRUE(shop.ok());
    const Pixel title = shop.At({300, 1640}); // the panel's coral title band
    EXPECT_GT(title.r, 200);
    EXPECT_LT(title.b, 150);
    // The other tabs, with a pet beside the preview, for a look at every item at card size.
    auto* cards = dynamic_cast<ShopCharacter*>(UiController::Main()->ShopCharater.get());
    cards->ChangePet(5);
    for (int tab : {1, 2, 3}) {
        cards->ActiveContentTab(tab);
        game.StepSeconds(tab == 2 ? 3.0f : 0.2f);
        EXPECT_TRUE(Picture(Shoot("tab" + std::to_string(tab))).ok());
    }
    UiController::Main()->ShopCharater->OnBackPressed();

    UiController::Main()->OpenLuckyWheel();
    game.StepSeconds(0.5f);
    Picture wheel(Shoot("wheel"));
    ASSERT_TRUE(wheel.ok());
    const Pixel hub = wheel.At({540, 1170}); // the wheel's yellow hub
    EXPECT_GT(hub.r, 200);
    EXPECT_GT(hub.g, 150);
    EXPECT_LT(hub.b, 120);
}

TEST_F(ShopPictureTest, TheLevelsCharacterWearsTheLookAndTheBodyBoughtInTheShop) {
    const drift::Vec2 crown{64, 45}; // above the face, where a helmet sits
    const drift::Vec2 side{50, 104}; // the body under the mouth
    Picture before(Shoot("character-before"));
    ASSERT_TRUE(before.ok());
    for (drift::Vec2 p : {crown, side}) {
        const Pixel yellow = OnCharacter(before, p);
        EXPECT_GT(yellow.r, 200);
        EXPECT_LT(yellow.b, 120);
    }

    GameManager::Instance->GetPlayerDataManager()->SetGold(1900);
    UiController::Main()->OpenShopCharacter();
    game.Step();
    auto* shop = dynamic_cast<ShopCharacter*>(UiController::Main()->ShopCharater.get());
    auto buy = [&](int tab, int id) {
        shop->ActiveContentTab(tab);
        for (ItemSkinShop* card : shop->listContents[tab]->Cards())
            if (card->dataShop.idSkin == id)
                card->ButtonOf(TypeButtonBehavior::UNLOCK_BY_COIN)->Click();
    };
    buy(0, 5); // the knight's helmet, 1000 coins
    buy(1, 5); // the galaxy body, 900 coins
    EXPECT_EQ(GameManager::Instance->GetPlayerDataManager()->GetGold(), 0);
    shop->OnBackPressed();
    game.StepSeconds(0.3f);
    Picture after(Shoot("character-after"));
    ASSERT_TRUE(after.ok());
    const Pixel helmet = OnCharacter(after, crown);
    EXPECT_GT(helmet.b, 150) << "the grey helmet";
    EXPECT_LT(helmet.r, 200);
    const Pixel galaxy = OnCharacter(after, side);
    EXPECT_GT(galaxy.b, galaxy.r + 30) << "the purple body";
    EXPECT_LT(galaxy.g, 140);
}

} // namespace
