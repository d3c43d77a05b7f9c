// The character shop in the running game: its tabs and cards from the shipped shop table, buying
// with coins, unlocking by videos, equipping and taking off, the preview and its pets, the way to
// the wheel, and what the level's character wears afterwards.
#include "support/GameHarness.h"

#include "engine/core/Input.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/core/AmbientRest.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/player/Character.h"
#include "game/player/FigureLayer.h"
#include "game/player/PetController.h"
#include "game/player/Player.h"
#include "game/player/SkinCharacterController.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/shop/LuckyWheel.h"
#include "game/ui/shop/ShopCharacter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

// Positions of the tabs, valid for listContents and listTabsTop alike.
constexpr int kHats = 0, kSkins = 1, kPets = 2, kSkills = 3;

class ShopTest : public ::testing::Test {
protected:
    GameHarness game;
    ShopCharacter* shop = nullptr;

    // Runs before each test on a fresh harness. If the lobby or the shop is not there, the ASSERT
    // makes gtest skip the test body, so `shop` can be used unchecked.
    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        shop = dynamic_cast<ShopCharacter*>(UiController::Main()->ShopCharater.get());
        ASSERT_NE(shop, nullptr);
    }
    // Asks the running game each time instead of keeping a pointer, so it still gives the right
    // manager after a Restart.
    PlayerDataManager& data() { return *game.gameManager()->GetPlayerDataManager(); }
    int Gold() { return data().GetGold(); }
    void SetGold(int gold) { data().SetGold(gold); }
    // The lobby has to be in front, so a test that opens the shop twice must close it in between.
    void Open() {
        UiController::Main()->UiMainLobby->btnSkin->Click();
        game.Step();
        ASSERT_TRUE(shop->IsShow());
    }
    // Looks at a card's own active flag only, so it also finds cards on other pages and in tabs
    // that are not open. Cards switched off are passed over, whatever id they hold. A missing card
    // throws, which fails the test with the id and the tab instead of handing out a bad reference.
    ItemSkinShop& Card(int tab, int id) {
        for (ItemSkinShop* card : shop->listContents[tab]->Cards())
            if (card->gameObject().activeSelf() && card->dataShop.idSkin == id) return *card;
        throw std::runtime_error("no card " + std::to_string(id) + " in tab " +
                                 std::to_string(tab));
    }
    // The card's shown buttons, by name.
    static std::vector<std::string> Buttons(ItemSkinShop& card) {
        std::vector<std::string> shown;
        for (auto& button : card.listBtnBehavior)
            if (button->gameObject().activeSelf()) shown.push_back(button->gameObject().name());
        return shown;
    }
    // Unlike Card, this needs the button to be visible through all its parents, so the card's tab
    // must be open: call ActiveContentTab first for any tab but the first. A button that is not
    // shown fails the test and is not clicked.
    static void Press(ItemSkinShop& card, TypeButtonBehavior button) {
        ASSERT_TRUE(card.ButtonOf(button)->gameObject().activeInHierarchy())
            << card.gameObject().name() << " of " << drift::EnumName(card.Type()) << " "
            << card.dataShop.idSkin << " has no button " << static_cast<int>(button);
        card.ButtonOf(button)->Click();
    }
    std::string PreviewBody() { return FigureLayer::Sprite(*shop->Preview().renderer); }
    // The name of the look on the preview, or an empty string when it has none.
    std::string PreviewLook() {
        return shop->Preview().meshHat ? shop->Preview().meshHat->name() : "";
    }
    drift::platform::FakeAdMediation& network() { return game.fakes().ads(); }
    // Gives an empty string before the first show, so it can be polled from the start.
    std::string LastPlacement() {
        return network().shows.empty() ? "" : network().shows.back().placement;
    }
};

TEST_F(ShopTest, OpeningShowsTheFirstTabOnItsFirstPageWithItsFirstDotActive) {
    Open();
    // Leaves the shop on another page and another tab before closing it, so that the second
    // opening has something to reset.
    shop->listContents[kHats]->ChangeTab(1);
    // Gives the scroll to the second page time to settle before the page index is read.
    game.StepSeconds(0.5f);
    EXPECT_EQ(shop->listContents[kHats]->currentIndex, 1);
    EXPECT_TRUE(shop->listObjTabBottom[1]->IsActiveTab());
    shop->listTabsTop[kPets]->btnTab->Click();
    EXPECT_EQ(shop->ActiveTabIndex(), kPets);
    game.PressKey(drift::Key::Back);
    EXPECT_FALSE(shop->IsShow()) << "Escape closes the shop";

    Open();
    EXPECT_EQ(shop->ActiveTabIndex(), kHats);
    EXPECT_TRUE(shop->listTabsTop[kHats]->IsActive());
    EXPECT_FALSE(shop->listTabsTop[kPets]->IsActive());
    EXPECT_EQ(shop->listContents[kHats]->currentIndex, 0);
    EXPECT_EQ(shop->listContents[kHats]->scrollViewController->currentPage(), 0);
    EXPECT_EQ(shop->listContents[kHats]->PageCount(), 2) << "ten looks on pages of six";
    EXPECT_TRUE(shop->listObjTabBottom[0]->IsActiveTab());
    EXPECT_TRUE(shop->listObjTabBottom[1]->gameObject().activeSelf());
    EXPECT_FALSE(shop->listObjTabBottom[1]->IsActiveTab());
    // Ten looks fill one page of six and part of a second, so the third dot has no page and stays
    // hidden.
    EXPECT_FALSE(shop->listObjTabBottom[2]->gameObject().activeSelf());
    // Every tab is filled, pets and skills too.
    EXPECT_EQ(Card(kPets, 6).dataShop.numberCoinUnlock, 2500);
    EXPECT_EQ(Card(kSkills, 3).dataShop.numberVideoUnlock, 3);
}

TEST_F(ShopTest, CardsOfferWhatTheirRowAndTheirStateAllow) {
    struct Case {
        int tab, id;
        std::vector<std::string> buttons;
    };
    Open();
    // Owned cards offer only equipping or taking off, whatever their row asks for. The others show
    // one button for each way to get the item, and a row that asks for nothing goes straight to
    // use.
    for (const Case& c : {
             Case{kHats, 0, {"BtnRemove"}},                       // owned and worn from the start
             Case{kHats, 1, {"BtnCoin"}},                         // COIN
             Case{kHats, 3, {"BtnSpin"}},                         // SPIN
             Case{kHats, 4, {"BtnCoin", "BtnVideo"}},             // COIN | VIDEO
             Case{kSkins, 4, {"BtnSpin", "BtnCoin", "BtnVideo"}}, // SPIN | COIN | VIDEO
             Case{kSkins, 0, {"BtnRemove"}},                      // owned and worn from the start
             Case{kSkills, 0, {"BtnUse"}},                        // asks for nothing: free
         }) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.id));
        EXPECT_EQ(Buttons(Card(c.tab, c.id)), c.buttons);
    }
    EXPECT_EQ(Card(kHats, 4).txtVideo->text, "0/2");
    EXPECT_EQ(Card(kHats, 4).txtCoin->text, "800");
    EXPECT_EQ(Card(kSkills, 0).txtUse->text, "FREE");
    // The label follows the row, not the state: this look has a price, so it reads USE even while
    // the button itself is hidden.
    EXPECT_EQ(Card(kHats, 1).txtUse->text, "USE");
}

TEST_F(ShopTest, BuyingTakesThePriceOnceAndOneCoinTooFewBuysNothing) {
    struct Case {
        int gold;
        bool bought;
    };
    // The look costs 500: the first round pays exactly that and ends on 0, the second is one coin
    // short.
    for (const Case& c : {Case{500, true}, Case{499, false}}) {
        SCOPED_TRACE(c.gold);
        SetGold(c.gold);
        // The first round leaves the look bought and worn, so the second has to lock it again and
        // put the first look back on.
        data().SetDelockSkin(TypeEquipment::HAT, 1);
        data().SetIdEquipSkin(TypeEquipment::HAT, 0);
        Open();
        ItemSkinShop& scout = Card(kHats, 1);
        Press(scout, TypeButtonBehavior::UNLOCK_BY_COIN);
        EXPECT_EQ(data().GetUnlockSkin(TypeEquipment::HAT, 1), c.bought);
        EXPECT_EQ(Gold(), c.bought ? 0 : 499);
        EXPECT_EQ(shop->objNotEnoughtGold->activeSelf(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), 1) << "bought is worn";
            EXPECT_EQ(Buttons(scout), std::vector<std::string>{"BtnRemove"});
            EXPECT_EQ(PreviewLook(), "HAT_1");
            // Its coin button is gone; a tap that still reaches it charges nothing.
            SetGold(500);
            // Calls the handler directly, since Press would fail on a hidden button.
            scout.OnClickBtnBehaviour(static_cast<int>(TypeButtonBehavior::UNLOCK_BY_COIN));
            EXPECT_EQ(Gold(), 500);
        } else {
            // There is a single notice for the whole shop, moved under whichever card needs it.
            EXPECT_EQ(shop->objNotEnoughtGold->parent(), &scout.gameObject())
                << "the notice lies on the card that asked";
            game.StepSeconds(ShopCharacter::kNoticeSeconds + 0.1f);
            EXPECT_FALSE(shop->objNotEnoughtGold->activeSelf());
        }
        // Back in the lobby, so that Open can click its button again in the next round.
        shop->OnBackPressed();
        game.Step();
    }
}

TEST_F(ShopTest, CoinsThatCannotBeTakenBuyNothing) {
    // The gold is stored before the lock below is taken; afterwards this write could not go
    // through either.
    SetGold(600);
    Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(game.DataFile("settings.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. While this
    // second connection holds it, the game can still read its settings but cannot store the lower
    // sum.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Card(kHats, 1).ButtonOf(TypeButtonBehavior::UNLOCK_BY_COIN)->Click();
    // Nothing was changed in this transaction, so ending it only frees the lock before the checks
    // read the data.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(data().GetUnlockSkin(TypeEquipment::HAT, 1));
    EXPECT_EQ(Gold(), 600);
    // The card must not have switched to its owned state either: a purchase that fails halfway
    // leaves its coin button in place.
    EXPECT_EQ(Buttons(Card(kHats, 1)), std::vector<std::string>{"BtnCoin"});
}

TEST_F(ShopTest, AVideoUnlockCountsEachVideoAndUnlocksOnTheLast) {
    Open();
    ItemSkinShop& ninja = Card(kHats, 2); // three videos
    EXPECT_EQ(ninja.txtVideo->text, "0/3");
    // The first two videos only raise the count; the look stays locked and its button stays, ready
    // for the next press.
    for (const char* shown : {"1/3", "2/3"}) {
        Press(ninja, TypeButtonBehavior::UNLOCK_BY_VIDEO);
        // The show has to be up before its placement can be read and before it can be paid out.
        game.Step(2);
        EXPECT_EQ(LastPlacement(), "video_shop_hat");
        network().PayOut();
        game.Step(2);
        EXPECT_EQ(Card(kHats, 2).txtVideo->text, shown);
        EXPECT_FALSE(data().GetUnlockSkin(TypeEquipment::HAT, 2));
    }
    Press(ninja, TypeButtonBehavior::UNLOCK_BY_VIDEO);
    game.Step(2);
    network().PayOut();
    game.Step(2);
    EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::HAT, 2));
    // As with coins, the look is put on as soon as it is unlocked, without a press on use.
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), 2);
    EXPECT_EQ(Buttons(Card(kHats, 2)), std::vector<std::string>{"BtnRemove"});
    EXPECT_EQ(data().GetNumberWatchVideoSkin(TypeEquipment::HAT, 2), 3);
}

TEST_F(ShopTest, EachKindAsksForItsVideoUnderItsPlacementAndNoVideoChangesNothing) {
    struct Case {
        int tab, id;
        const char* placement;
    };
    // With both formats off, no other kind of ad can stand in for the rewarded video.
    network().SetReady(drift::platform::AdFormat::Rewarded, false);
    network().SetReady(drift::platform::AdFormat::Interstitial, false);
    Open();
    shop->ActiveContentTab(kSkins);
    Press(Card(kSkins, 3), TypeButtonBehavior::UNLOCK_BY_VIDEO);
    // The shop does not give up at once when no video is ready; the message is expected within 2.2
    // s.
    game.StepSeconds(2.2f);
    EXPECT_EQ(PopupDialogCanvas::Instance()->text->text, "No Video!");
    EXPECT_EQ(data().GetNumberWatchVideoSkin(TypeEquipment::SKIN, 3), 0);
    PopupDialogCanvas::Instance()->Hide();

    // Interstitials stay off, so the shows below can only be rewarded ones.
    network().SetReady(drift::platform::AdFormat::Rewarded, true);
    for (const Case& c : {Case{kSkins, 3, "video_shop_skin"}, Case{kHats, 6, "video_shop_hat"},
                          Case{kPets, 2, "video_shop_pet"}, Case{kSkills, 2, "video_shop_pet"}}) {
        SCOPED_TRACE(c.placement);
        shop->ActiveContentTab(c.tab);
        Press(Card(c.tab, c.id), TypeButtonBehavior::UNLOCK_BY_VIDEO);
        EXPECT_TRUE(game.StepUntil([&] { return LastPlacement() == c.placement; }, 120));
        // The video is closed, not paid out, so that the next case can ask for its own.
        network().Close();
        game.Step(2);
    }
}

TEST_F(ShopTest, TakingOffLeavesTheFirstBodyOnThePreviewAndTheFirstSkillStored) {
    // Unlocking through the data also equips: the preview wears body 5 on opening although nothing
    // here puts it on.
    data().SetUnlockSkin(TypeEquipment::SKIN, 5);
    data().SetUnlockSkin(TypeEquipment::SKILL, 1);
    Open();
    EXPECT_EQ(PreviewBody(), "art/skins/body_5.svg");
    shop->ActiveContentTab(kSkins);
    Press(Card(kSkins, 5), TypeButtonBehavior::REMOVE);
    // For a body -1 means none is worn. The preview cannot go without one, so it falls back to
    // body 0 while the stored value stays -1.
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::SKIN), -1);
    EXPECT_EQ(PreviewBody(), "art/skins/body_0.svg");
    EXPECT_EQ(Buttons(Card(kSkins, 5)), std::vector<std::string>{"BtnUse"});
    shop->ActiveContentTab(kSkills);
    Press(Card(kSkills, 1), TypeButtonBehavior::REMOVE);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::SKILL), 0) << "a skill is never none";
    // Taking skill 1 off keeps it unlocked, so it can be chosen again at no cost.
    Press(Card(kSkills, 1), TypeButtonBehavior::USE);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::SKILL), 1);
}

TEST_F(ShopTest, WhatIsEquippedStaysAcrossARestartAndTheLevelsCharacterWearsIt) {
    SetGold(1000);
    data().SetUnlockSkin(TypeEquipment::SKIN, 3);
    data().SetUnlockSkin(TypeEquipment::PET, 4);
    // Unlocking the pet has also equipped it, and its card would offer only to take it off.
    // Clearing the choice brings back the use button pressed below.
    data().SetIdEquipSkin(TypeEquipment::PET, -1);
    Open();
    Press(Card(kHats, 1), TypeButtonBehavior::UNLOCK_BY_COIN);
    shop->ActiveContentTab(kPets);
    Press(Card(kPets, 4), TypeButtonBehavior::USE);
    shop->ActiveContentTab(kHats);
    // Changes the choice twice more, so what is stored in the end must be the last press and not
    // the purchase.
    Press(Card(kHats, 0), TypeButtonBehavior::USE); // back to the first look...
    Press(Card(kHats, 1), TypeButtonBehavior::USE); // ...and to the one bought
    shop->OnBackPressed();
    game.Step();
    // The level in the lobby already has its character, so closing the shop has to dress it again
    // in place.
    Player* player = game.gameManager()->CurrentLevelManager()->player.get();
    EXPECT_EQ(player->skeleton->GetComponent<drift::SpriteRenderer>()->sprite,
              "art/skins/look_1.svg")
        << "closing the shop dresses the lobby's character";

    game.Restart();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), 1);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::SKIN), 3);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::PET), 4);
    // 1000 less the 500 for the look; putting things on and off costs nothing.
    EXPECT_EQ(Gold(), 500);
    // The earlier pointer belonged to the game before the restart, so the character has to be
    // fetched again.
    player = game.gameManager()->CurrentLevelManager()->player.get();
    auto* character = player->GetComponent<Character>();
    EXPECT_EQ(player->skeleton->GetComponent<drift::SpriteRenderer>()->sprite,
              "art/skins/look_1.svg");
    EXPECT_EQ(FigureLayer::Sprite(*character->SkinCharacter()->renderer), "art/skins/body_3.svg");
    ASSERT_TRUE(character->petController);
    EXPECT_EQ(character->petController->gameObject().name(), "PET_4");
}

TEST_F(ShopTest, TheWheelButtonClosesTheShopAndOpensTheWheel) {
    Open();
    // This look can only be won, so the spin button is the one way on from its card.
    Press(Card(kHats, 3), TypeButtonBehavior::SPIN);
    game.Step();
    EXPECT_FALSE(shop->IsShow());
    EXPECT_TRUE(UiController::Main()->LuckeyWheel->IsShow());
}

TEST_F(ShopTest, AFreeItemIsClaimedAndPresentedAsAPrize) {
    std::vector<Purchase> bought;
    // Records each purchase event, which lets the test tell a claimed free item from a paid one.
    GameEvents::Current()->purchase.Subscribe(*shop,
                                              [&](const Purchase& p) { bought.push_back(p); });
    Open();
    shop->ActiveContentTab(kSkills);
    // One press on a free card does three things: it unlocks the item, equips it and presents it
    // as a prize.
    Press(Card(kSkills, 0), TypeButtonBehavior::USE);
    EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::SKILL, 0));
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::SKILL), 0);
    auto* popup = dynamic_cast<PopupRewardEndGame*>(UiController::Main()->PopupRewardEndGame.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShow()) << "the reward popup presents it";
    EXPECT_EQ(popup->_reward.Type, TypeEquipment::SKILL);
    EXPECT_EQ(popup->_reward.Id, 0);
    // The free item borrows the wheel's kind of reward popup.
    EXPECT_EQ(popup->type(), TypeDialogReward::LUCKY_WHEEL);
    // The popup is claimed first, so it does not stay open over the shop for the purchase that
    // follows.
    popup->OnClickBtnClaim();
    EXPECT_EQ(Buttons(Card(kSkills, 0)), std::vector<std::string>{"BtnRemove"});
    EXPECT_TRUE(bought.empty()) << "a free item is no purchase";

    // Exactly the price of skill 1, the amount the event must report.
    SetGold(400);
    Press(Card(kSkills, 1), TypeButtonBehavior::UNLOCK_BY_COIN);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].type, TypeEquipment::SKILL);
    EXPECT_EQ(bought[0].paidWith, "coin");
    EXPECT_EQ(bought[0].price, 400);
}

TEST_F(ShopTest, ThePreviewShowsWhatIsLookedAtAndPetsAreReusedAndActEveryFiveSeconds) {
    Open();
    Card(kHats, 5).btnView->Click();
    EXPECT_EQ(PreviewLook(), "HAT_5");
    EXPECT_EQ(shop->shopAnimChar->skinName(), "gator");
    // The cast holds only for cards of the first tab, whose cards are ItemHat; no other tab's card
    // may be cast this way.
    EXPECT_TRUE(static_cast<ItemHat&>(Card(kHats, 5)).backFrame->activeSelf());
    Card(kHats, 4).btnView->Click();
    EXPECT_FALSE(static_cast<ItemHat&>(Card(kHats, 5)).backFrame->activeSelf());
    shop->ActiveContentTab(kSkins);
    Card(kSkins, 2).btnView->Click();
    EXPECT_EQ(PreviewBody(), "art/skins/body_2.svg");

    shop->ActiveContentTab(kPets);
    Card(kPets, 1).btnView->Click();
    // Kept as a bare pointer so that the same object can be recognised later. That works because a
    // pet no longer looked at is switched off, not destroyed.
    drift::GameObject* pup = shop->currentPet.get();
    ASSERT_NE(pup, nullptr);
    Card(kPets, 2).btnView->Click();
    EXPECT_FALSE(pup->activeSelf());
    Card(kPets, 1).btnView->Click();
    EXPECT_EQ(shop->currentPet.get(), pup) << "shown before: the same preview";
    EXPECT_TRUE(pup->activeSelf());
    EXPECT_EQ(pup->GetComponent<PetController>()->owner.get(), shop->previewCharacter.get());

    drift::Animator* pet = pup->GetComponent<PetController>()->Animator();
    // Steps at 60 frames a second and stops at the first frame in the action state, so after a
    // true result the time counts from the start of that action. 0.4 s are 24 frames.
    auto actsWithin = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            game.Step();
            if (pet->currentState() == "Action") return true;
        }
        return false;
    };
    game.StepSeconds(2); // the hops it makes on coming out are over
    // 2 s and 7.8 s make 9.8 s without an action; the next 0.4 s reach 10.2 s, so the first one
    // falls at about 10 s.
    EXPECT_FALSE(actsWithin(7.8f));
    EXPECT_TRUE(actsWithin(0.4f)) << "10 s after it was chosen";
    // Lets the action finish, or the next call would see it still running and return true at once.
    // 1 s and 3.8 s make 4.8 s, so the next action falls at about 5 s.
    game.StepSeconds(1);
    // Any input counts as a sign of the player and starts the time to rest again, so the pet does
    // not fall still during these checks.
    drift::Input::QueueScroll({0, 1}); // the player is still about
    EXPECT_FALSE(actsWithin(3.8f));
    EXPECT_TRUE(actsWithin(0.4f)) << "then every 5 s";
    // A shop left alone keeps still, its pet too, until the player is back.
    game.StepSeconds(AmbientRest::kAfterSeconds);
    // Six seconds are longer than the usual gap of 5, so an action would have shown by now if the
    // pet were not resting.
    EXPECT_FALSE(actsWithin(6));
    drift::Input::QueueScroll({0, 1});
    // The input ends the rest, and the pet must act again within one ordinary gap.
    EXPECT_TRUE(actsWithin(5.2f));
}

} // namespace
