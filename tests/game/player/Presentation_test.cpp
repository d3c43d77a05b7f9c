// The character's looks: the animation key cache, the two helpers inside animation states, the
// body and look a figure wears, and the pet that follows the level's character.
#include "support/GameHarness.h"
#include "support/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/core/AmbientRest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/AnimatorStateHelpers.h"
#include "game/player/Character.h"
#include "game/player/CharacterAnimatorHashedKey.h"
#include "game/player/CharacterArt.h"
#include "game/player/FigureLayer.h"
#include "game/player/PetController.h"
#include "game/player/Player.h"
#include "game/player/SkinCharacterController.h"

#include <gtest/gtest.h>

#include <set>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// The hash has to equal the animator's own for the same name, or a cached key would address a
// different parameter or state.
TEST(CharacterAnimatorHashedKey, HashesEachActionOnceAsTheAnimatorDoes) {
    const int before = CharacterAnimatorHashedKey::CachedCount();
    const int run = CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Jump);
    EXPECT_EQ(run, drift::Animator::StringToHash("Jump"));
    EXPECT_EQ(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Jump), run);
    // The cache is shared by the whole process, so Jump may already be in it from earlier code.
    // The count then stays as it was; otherwise it grows by one, and the second lookup must not
    // add another.
    EXPECT_LE(CharacterAnimatorHashedKey::CachedCount(), before + 1);
    EXPECT_NE(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Idle), run);
}

// An animator of one state, one second long, with an AutoRandomValue on it.
class StateHelpers : public ::testing::Test {
protected:
    // Declared ahead of the two plain pointers below, which refer to objects in the scene this
    // engine runs.
    drift::Engine engine;
    drift::Animator* anim = nullptr;
    AutoRandomValue* random = nullptr;

    void SetUp() override {
        // A fixed seed makes the draws the same on every run, so the check that 1, 2 and 3 all
        // come up cannot fail by chance.
        drift::Random::Seed(7);
        drift::test::LoadScene(engine, [&] {
            anim = drift::GameObject::Create("figure")->AddComponent<drift::Animator>();
            anim->AddState("Idle", "", 1.0f);
            random = anim->AddBehaviour<AutoRandomValue>("Idle");
            random->minValue = 1;
            random->maxValue = 3;
            random->stopValue = 9;
            random->transitionParameter = "TauntOption";
            // Half of a state one second long: the trigger is due about 30 frames after entry at
            // 60 frames a second.
            random->percentCompleteBeforeCallTrigger = 0.5f;
        });
    }
};

TEST_F(StateHelpers, AutoRandomValueDrawsInItsRangePartWayThroughTheState) {
    std::set<int> drawn;
    for (int entry = 0; entry < 30; ++entry) {
        drift::Input::QueueScroll({0, 1}); // the player is about
        // Zero lies outside the range 1 to 3, so a value left from the previous entry cannot pass
        // for a new draw. The trigger is cleared for the same reason.
        anim->SetInteger("RandomValue", 0);
        anim->ResetTrigger("TauntOption");
        anim->Play("Idle");
        engine.StepFrames(28); // under half of the state's second
        EXPECT_FALSE(anim->GetTrigger("TauntOption"));
        // 28 and 4 frames make 32, about 0.53 s, so the two checks close in on the half-second
        // mark from both sides.
        engine.StepFrames(4);
        EXPECT_TRUE(anim->GetTrigger("TauntOption"));
        const int value = anim->GetInteger("RandomValue");
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 3);
        drawn.insert(value);
        // With the 32 frames before, this makes 72, or 1.2 s, which is past the end of the state.
        engine.StepFrames(40); // let this entry's call pass
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3})) << "both ends of the range come up";
}

TEST_F(StateHelpers, AutoRandomValueKeepsQuietAtItsStopValueOrWhenStopped) {
    struct Case {
        const char* what;
        // Each case runs its change after Play, so the helper must heed what happens between
        // entering the state and the moment its trigger is due.
        void (*before)(drift::Animator&, AutoRandomValue&);
    };
    const Case cases[] = {
        {"stop value held",
         [](drift::Animator& a, AutoRandomValue&) { a.SetInteger("RandomValue", 9); }},
        {"helper disabled", [](drift::Animator&, AutoRandomValue& r) { r.SetEnabled(false); }},
        {"machine stopped",
         [](drift::Animator& a, AutoRandomValue&) { a.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous case switched off, so the cases do not depend on their order.
        random->SetEnabled(true);
        anim->gameObject().SetActive(true);
        anim->SetInteger("RandomValue", 0);
        anim->ResetTrigger("TauntOption");
        engine.StepFrames(1);
        anim->Play("Idle");
        c.before(*anim, *random);
        // 45 frames are 0.75 s, well past the half second at which the trigger would otherwise be
        // set.
        engine.StepFrames(45);
        EXPECT_FALSE(anim->GetTrigger("TauntOption"));
        // 0 is the reset value and 9 the held stop value; 1, 2 or 3 would mean a draw took place.
        EXPECT_TRUE(anim->GetInteger("RandomValue") == 0 || anim->GetInteger("RandomValue") == 9);
        engine.StepFrames(40);
    }
}

TEST_F(StateHelpers, AutoRandomValueDrawsNothingWhileTheGameIsLeftAloneAndAgainAfter) {
    // One second more than the time without input after which the game counts as left alone.
    engine.StepFrames(static_cast<int>(AmbientRest::kAfterSeconds * 60) + 60);
    anim->SetInteger("RandomValue", 0);
    anim->ResetTrigger("TauntOption");
    anim->Play("Idle");
    // Three seconds, six times the half second a draw normally takes.
    engine.StepFrames(180);
    EXPECT_FALSE(anim->GetTrigger("TauntOption"));
    EXPECT_EQ(anim->GetInteger("RandomValue"), 0);
    drift::Input::QueueScroll({0, 1});
    // Play is not called again: the entry made during the rest must pick up its draw by itself
    // once there is input.
    engine.StepFrames(40); // within one more half second
    EXPECT_TRUE(anim->GetTrigger("TauntOption"));
}

TEST(WeightAdjustor, TheLegLayerIsOnOnlyWhileRunning) {
    drift::Engine engine;
    drift::Animator* anim = nullptr;
    drift::test::LoadScene(engine, [&] {
        anim = drift::GameObject::Create("pet")->AddComponent<drift::Animator>();
        // The builder supplies the layers and whatever shifts their weights; the test itself
        // touches nothing but the Run parameter.
        CharacterArt::BuildPetAnimator(*anim);
    });
    // The second true checks that the weights swing back again, not just away from their first
    // values.
    for (bool run : {true, false, true}) {
        anim->SetBool("Run", run);
        // The weights are read two frames after the parameter changes, not at once.
        engine.StepFrames(2);
        EXPECT_EQ(anim->GetLayerWeight(2), run ? 1 : 0) << run;
        EXPECT_EQ(anim->GetLayerWeight(0), run ? 0 : 1) << run;
    }
}

// The real game, its first level's character dressed from what is stored before it starts.
class LevelCharacter : public ::testing::Test {
protected:
    // Created without installing the game, so that Start can write the settings first and the game
    // then reads them as if stored by an earlier session.
    GameHarness game{DeferredInstall()};
    static HarnessOptions DeferredInstall() {
        HarnessOptions options;
        options.install = false;
        return options;
    }

    // Stores the equipment, then installs, then waits for the lobby; the pointers are null until
    // that is done. A hat of -1 unlocks nothing beyond hat 0, a skin of -2 leaves the skin key
    // unwritten, and a pet of -1 means none is equipped.
    void Start(int hat, int skin, int pet) {
        auto& s = game.settings();
        s.SetInt(PlayerDataManager::KeyUnlockSkin(TypeEquipment::HAT, 0), 1);
        if (hat >= 0) s.SetInt(PlayerDataManager::KeyUnlockSkin(TypeEquipment::HAT, hat), 1);
        s.SetInt(PlayerDataManager::KeyEquipSkin(TypeEquipment::HAT), hat);
        if (skin != -2) s.SetInt(PlayerDataManager::KeyEquipSkin(TypeEquipment::SKIN), skin);
        s.SetInt(PlayerDataManager::KeyEquipSkin(TypeEquipment::PET), pet);
        game.Install();
        ASSERT_TRUE(game.WaitForLobby());
        player = game.gameManager()->CurrentLevelManager()->player.get();
        ASSERT_NE(player, nullptr);
        character = player->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
    }
    // Look and body are drawn by different renderers: the look by the player's skeleton object,
    // the body by the character's skin controller.
    std::string Look() { return player->skeleton->GetComponent<drift::SpriteRenderer>()->sprite; }
    std::string Body() { return FigureLayer::Sprite(*character->SkinCharacter()->renderer); }
    Player* player = nullptr;
    Character* character = nullptr;
};

TEST_F(LevelCharacter, WearsTheEquippedLookOverTheEquippedBody) {
    // Different numbers for hat and skin, so swapping the two would show.
    Start(5, 4, -1);
    EXPECT_EQ(Look(), "art/skins/look_5.svg");
    EXPECT_EQ(Body(), "art/skins/body_4.svg");
    EXPECT_FALSE(character->petController) << "no pet equipped, none shown";
}

TEST_F(LevelCharacter, WithNoBodyStoredWearsTheFirstAndStoresIt) {
    Start(0, -2, -1);
    EXPECT_EQ(Body(), "art/skins/body_0.svg");
    // The fallback of -9 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game.settings().GetInt(PlayerDataManager::KeyEquipSkin(TypeEquipment::SKIN), -9), 0);
}

TEST_F(LevelCharacter, ThePetFollowsBehindItsOwnerAndIsKeptWhileStillEquipped) {
    Start(0, 0, 3);
    PetController* pet = character->petController.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->gameObject().name(), "PET_3");
    EXPECT_TRUE(pet->gameObject().activeInHierarchy());
    EXPECT_EQ(pet->owner.get(), character);
    EXPECT_EQ(pet->gameObject().parent(), character->gameObject().parent())
        << "beside the character, not carried by it";
    // Time for the pet to walk to its spot behind the owner.
    game.StepSeconds(3);
    const float distance =
        drift::Vec3::Distance(pet->transform().position(), character->transform().position());
    EXPECT_NEAR(distance, pet->radiusBehindOwner, 0.5f);

    character->InitPet();
    // Building a new pet on each call would make it jump; the same pointer shows that the one
    // already following was kept.
    EXPECT_EQ(character->petController.get(), pet) << "the same pet object";
    game.gameManager()->GetPlayerDataManager()->SetIdEquipSkin(TypeEquipment::PET, -1);
    // InitPet goes by the equipment as stored now, so with -1 it lets the pet go.
    character->InitPet();
    EXPECT_FALSE(character->petController);
}

TEST_F(LevelCharacter, APetsPaceGrowsWithItsDistanceAndItsSpotChangesEveryTwoSeconds) {
    Start(0, 0, 2);
    PetController* pet = character->petController.get();
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->radiusBehindOwner, 3);
    // With a radius of 3, full speed is reached at twice the radius, 6, and half of it at the
    // radius itself.
    EXPECT_FLOAT_EQ(pet->PaceAt(6), pet->Speed());
    EXPECT_FLOAT_EQ(pet->PaceAt(3), pet->Speed() / 2);
    // The faster of the owner's speed and the pet's own, so a quick owner does not leave a slow
    // pet behind.
    EXPECT_EQ(pet->Speed(), std::max(character->Speed(), pet->speed));

    pet->offsetTimeCounter = 0;
    // A time step of 0 reads the current spot without moving the timer on.
    drift::Vec3 last = pet->OffsetBehindOwner(0);
    int changes = 0;
    for (int frame = 0; frame < 600; ++frame) { // 10 s
        const drift::Vec3 now = pet->OffsetBehindOwner(1.0f / 60);
        if (!(now == last)) ++changes;
        last = now;
        // Always behind the owner, at the radius.
        EXPECT_NEAR(now.magnitude(), 3, 1e-3);
        // The dot product with the forward direction is zero or less when the spot is at least 90
        // degrees away from where the owner faces.
        EXPECT_LE(now.x * character->forward.x + now.y * character->forward.y, 1e-3);
    }
    // 600 frames are 10 s, and one new spot every 2 s makes at most 5.
    EXPECT_LE(changes, 5);
}

TEST_F(LevelCharacter, LeftAloneTheCharacterAndItsPetComeToRestAndTheNextInputWakesThem) {
    Start(0, 0, 4);
    PetController* pet = character->petController.get();
    ASSERT_NE(pet, nullptr);
    auto& render = drift::RenderSystem::Get();
    // The test compares draw lists, so they have to be built even with no graphics backend to show
    // them.
    render.buildWithoutBackend = true;
    // Counts the frames whose draw list differs from the one before; the list is copied ahead of
    // the step, which replaces it.
    auto changedFrames = [&](int frames) {
        int changed = 0;
        for (int i = 0; i < frames; ++i) {
            const drift::DrawList before = render.lastFrame();
            game.Step();
            if (!(render.lastFrame() == before)) ++changed;
        }
        return changed;
    };
    EXPECT_GT(changedFrames(60), 50) << "it breathes while the player is about";
    // The extra 3 s let the pet finish its walk and the animations settle after the rest begins.
    game.StepSeconds(AmbientRest::kAfterSeconds + 3);
    // 180 frames are 3 s, longer than the 2 s between the pet's spots, so a timer still running
    // would be caught here.
    EXPECT_EQ(changedFrames(180), 0) << "nothing moves: no breath, no new spot for the pet";
    EXPECT_NEAR(drift::Vec3::Distance(pet->transform().position(), character->transform().position()),
                pet->radiusBehindOwner, 0.5f)
        << "the pet stopped at its spot";
    drift::Input::QueueScroll({0, 1});
    EXPECT_GT(changedFrames(60), 50);
}

TEST(SkinCharacterController, LooksAreMadeFromTheHatsAndOtherKindsChangeNothing) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForLobby());
    // A figure in the world: a body layer and an anchor for its look.
    drift::GameObject* figure = drift::GameObject::Create("Figure");
    // The controller works without a Character or a Player: it needs a body renderer and an anchor
    // for the look, both set by hand here.
    auto& preview = *figure->AddComponent<SkinCharacterController>();
    preview.renderer = FigureLayer::Create("Body", *figure, "", {2, 2});
    preview.hatParentPosition = drift::GameObject::Create("HatAnchor", figure);
    preview.ChangeSkin(TypeEquipment::HAT, 4);
    ASSERT_TRUE(preview.meshHat);
    EXPECT_EQ(preview.meshHat->name(), "HAT_4");
    preview.ChangeSkin(TypeEquipment::HAT, -1);
    ASSERT_TRUE(preview.meshHat);
    EXPECT_EQ(preview.meshHat->name(), "HAT_0") << "the default look";

    preview.ChangeSkin(TypeEquipment::SKIN, 3);
    EXPECT_EQ(FigureLayer::Sprite(*preview.renderer), "art/skins/body_3.svg");
    // Kept to compare by address, since a look rebuilt under the same name would otherwise go
    // unnoticed.
    drift::GameObject* hat = preview.meshHat.get();
    preview.ChangeSkin(TypeEquipment::PET, 3);
    preview.ChangeSkin(TypeEquipment::SKILL, 1);
    EXPECT_EQ(preview.meshHat.get(), hat);
    // A skill number taken for a skin would have left 1 here.
    EXPECT_EQ(preview.skin, 3);
    EXPECT_EQ(FigureLayer::Sprite(*preview.renderer), "art/skins/body_3.svg");
}

} // namespace
