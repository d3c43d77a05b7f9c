// Typed game events: delivery to subscribers and their owners, and the events the running game
// raises with what hears them (analytics, the music).
#include "game/core/GameEvents.h"
#include "support/GameHarness.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

struct Ping {
    int n = 0;
};

TEST(EventChannel, SubscribersHearInOrderAndAreDroppedWithTheirOwner) {
    drift::Engine engine;
    drift::GameObject* a = drift::GameObject::Create("a");
    drift::GameObject* b = drift::GameObject::Create("b");
    drift::GameObject* c = drift::GameObject::Create("c");
    EventChannel<Ping> channel;
    std::vector<std::string> heard;
    // Declared ahead of the callbacks so that b's can capture it by reference. It gets its value
    // when c subscribes, which is before the first raise.
    EventChannel<Ping>::Token cToken = 0;
    channel.Subscribe(*a, [&](const Ping& p) {
        heard.push_back("a" + std::to_string(p.n));
        // Limited to the first raise, as otherwise each raise would add one more late subscriber.
        if (p.n == 1)
            channel.Subscribe(
                *a, [&](const Ping& q) { heard.push_back("late" + std::to_string(q.n)); });
    });
    channel.Subscribe(*b, [&](const Ping& p) {
        heard.push_back("b" + std::to_string(p.n));
        channel.Unsubscribe(cToken); // during the raise: c is not called any more
    });
    cToken =
        channel.Subscribe(*c, [&](const Ping& p) { heard.push_back("c" + std::to_string(p.n)); });

    // Here a is called and adds the late one, which has to wait; then b is called and removes c
    // before its turn comes. That leaves a1 and b1.
    channel.Raise({1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"})) << "one added hears the next raise";
    // Both of a's subscriptions go with it, without an Unsubscribe call. A frame is stepped so
    // that the destruction has taken effect before the next raise.
    drift::Object::Destroy(a);
    engine.Step(1.0f / 60);
    // During this raise b unsubscribes c's token a second time, which must do no harm. The one
    // subscriber left is b.
    channel.Raise({2});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"})) << "a and its late one are gone";
    EXPECT_EQ(channel.SubscriberCount(), 1u);
}

class GameEventsTest : public ::testing::Test {
protected:
    GameHarness game;
    drift::GameObject* listener = nullptr;
    std::vector<LevelStarted> started;
    std::vector<LevelEnded> ended;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        ASSERT_TRUE(game.WaitForServices());
        listener = drift::GameObject::Create("Listener");
        // Subscriptions end with their owner, so the listener has to outlive the level scenes that
        // are unloaded and loaded between the cases.
        listener->DontDestroyOnLoad();
        events().levelStarted.Subscribe(*listener,
                                        [this](const LevelStarted& e) { started.push_back(e); });
        events().levelEnded.Subscribe(*listener,
                                      [this](const LevelEnded& e) { ended.push_back(e); });
    }
    GameEvents& events() { return *GameEvents::Current(); }
    GameManager& gm() { return *game.gameManager(); }
};

TEST_F(GameEventsTest, PlayingALevelToItsEndIsHeardByAnalyticsAndTheMusic) {
    struct Case {
        LevelResult result;
        const char* analytics;
        const char* music;
    };
    // The loss comes first because it keeps the record on level 1. After a win the record would be
    // on level 2, and the second case would no longer match level 1 or its "_001" name.
    for (Case c : {Case{LevelResult::Lose, "level_lose_001", "AudioLose"},
                   Case{LevelResult::Win, "level_win_001", "win"}}) {
        SCOPED_TRACE(c.analytics);
        ASSERT_TRUE(game.WaitForLobby());
        started.clear();
        ended.clear();
        // Emptied right before play because the names are later compared as an exact list, which
        // events from the lobby or the previous case would spoil.
        game.fakes().analytics().events.clear();
        game.Play();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].level, 1);
        gm().CurrentLevelManager()->EndGame(c.result);
        // The end follows the result after a delay, so frames are stepped until the event arrives,
        // 120 at the most.
        ASSERT_TRUE(game.StepUntil([&] { return !ended.empty(); }, 120));
        EXPECT_EQ(ended[0].level, 1) << "the level that ended, before the record moves on";
        EXPECT_EQ(ended[0].result, c.result);
        EXPECT_EQ(game.fakes().analytics().Names(),
                  (std::vector<std::string>{"tap_to_play", "level_start", c.analytics}));
        EXPECT_EQ(SoundManager::Instance()->bgMusic->clip->name(), c.music);
        // After the loss the retry button leads back to the lobby that the next case waits for.
        // The screen may be absent or hidden after a win, so both are checked.
        if (UiLose* lose = gm().GetUiController()->UiLose.get(); lose && lose->IsShow())
            lose->btnRetry->Click();
    }
}

TEST_F(GameEventsTest, TheWalletAndTheScreensSayWhatChanged) {
    std::vector<WalletChanged> wallet;
    std::vector<std::string> screens;
    events().walletChanged.Subscribe(*listener,
                                     [&](const WalletChanged& e) { wallet.push_back(e); });
    events().screenOpened.Subscribe(
        *listener, [&](const ScreenOpened& e) { screens.push_back("+" + e.screen); });
    events().screenClosed.Subscribe(
        *listener, [&](const ScreenClosed& e) { screens.push_back("-" + e.screen); });

    // The starting balance is read and not assumed to be 0, so the expected balance is relative to
    // it.
    const int gold = gm().Profile().GetGold();
    gm().Profile().AddGold(150, "gift_box");
    gm().Profile().AddKey(2, "chest");
    ASSERT_EQ(wallet.size(), 2u);
    EXPECT_EQ(wallet[0].item, TypeItem::Coin);
    EXPECT_EQ(wallet[0].change, 150);
    EXPECT_EQ(wallet[0].balance, gold + 150);
    EXPECT_EQ(wallet[0].reason, "gift_box");
    EXPECT_EQ(wallet[1].item, TypeItem::Key);
    EXPECT_EQ(wallet[1].change, 2) << "every change, not only the single key the top bar shows";

    UiMainLobby& lobby = *gm().GetUiController()->UiMainLobby;
    // The lobby is already showing and its opening came before the subscription, so the first
    // entry in the list is its closing.
    lobby.Show(false);
    lobby.Show(false); // already hidden: nothing new
    lobby.Show(true);
    EXPECT_EQ(screens, (std::vector<std::string>{"-UiMainLobby", "+UiMainLobby"}));
}

} // namespace
