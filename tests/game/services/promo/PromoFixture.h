#pragma once
// The game headless with the more-games panel: SDL_image decodes the creatives, the promotion
// server is "https://promo.example" on the fake HTTP client unless a test swaps the client.
#include "support/GameHarness.h"

#include "engine/core/Settings.h"
#include "engine/gfx/Pictures.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "game/services/promo/MoreGamePanel.h"
#include "game/ui/UiController.h"
#include "tools/promo/Creatives.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace drift::test {

inline constexpr const char* kPromoBase = "https://promo.example";

inline std::string PromoListUrl(const std::string& base = kPromoBase) {
    return MoreGamePanel::RequestUrl(base);
}

// An "App" entry of a promotion answer.
inline nlohmann::json PromoApp(const std::string& package, int type, const std::string& creative,
                               int version = 1, int id = 1) {
    return {{"Version", version}, {"Id", id},
            {"PackageName", package}, {"Name", "Name of " + package},
            {"Description", "About " + package}, {"Url", "https://store.example/details?id=" + package},
            {"Creative", creative}, {"Type", type}};
}

inline std::string PromoAnswer(const std::vector<nlohmann::json>& apps) {
    return nlohmann::json{{"PackageName", "com.lumo.vantor.drift"}, {"App", apps}}.dump();
}

class PromoTest : public ::testing::Test {
protected:
    PromoTest() {
        Pictures::SetDecoder(sdl::MakeSdlPictureDecoder());
        MoreGamePanel::data.reset();
    }
    ~PromoTest() override {
        game_.reset();
        MoreGamePanel::data.reset();
        Pictures::SetDecoder(nullptr);
    }

    // The game up to its lobby, the panel's server set; `before` runs before the game installs.
    GameHarness& Start(const std::function<void(GameHarness&)>& before = {}) {
        game_.reset(); // one engine at a time
        HarnessOptions options;
        options.install = false;
        game_ = std::make_unique<GameHarness>(options);
        game_->fakes().services().settings.Set("promo_url", kPromoBase);
        if (before) before(*game_);
        game_->Install();
        EXPECT_TRUE(game_->WaitForLobby());
        return *game_;
    }
    GameHarness& game() { return *game_; }

    MoreGamePanel* Panel() {
        auto* ui = UiController::Main();
        return ui ? dynamic_cast<MoreGamePanel*>(ui->MoreGamePanel.get()) : nullptr;
    }
    void OpenPanel() {
        UiController::Main()->OpenMoreGames();
        game_->Step();
    }
    // The slots showing an app, in display order.
    std::vector<AppInfoItem*> Shown() {
        std::vector<AppInfoItem*> shown;
        for (auto& slot : Panel()->listGames)
            if (slot && slot->gameObject().activeInHierarchy() && slot->gAds->activeSelf())
                shown.push_back(slot.get());
        return shown;
    }
    // Creatives decode and cache files are written on threads of their own: frames are
    // stepped with a little real time between them, within a real-time budget.
    bool StepUntilReal(const std::function<bool()>& done,
                       std::chrono::milliseconds budget = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + budget;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            game_->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool StepUntilShown(std::size_t count) {
        return StepUntilReal([&] { return Shown().size() >= count; });
    }

    std::unique_ptr<GameHarness> game_;
};

} // namespace drift::test
