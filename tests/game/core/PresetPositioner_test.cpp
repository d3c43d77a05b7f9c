// Saved placements put back when the object becomes active.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PresetPositioner.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

namespace {

// Saves an object's placement, disturbs it and checks that it comes back, either by itself on
// activation or through a direct call. The parent sits away from the origin, so local and world
// values differ and a mix-up would show.
class PresetPositionerTest : public ::testing::Test {
protected:
    void SetUp() override {
        drift::test::LoadScene(engine);
        drift::Log::ClearRecent();
    }
    drift::Engine engine;
};

TEST_F(PresetPositionerTest, PresetPositionerRestoresTheSavedPlacementWhenActivated) {
    auto* parent = drift::GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* object = drift::GameObject::Create("child", parent);
    auto* preset = object->AddComponent<PresetPositioner>();
    object->transform().SetLocalPosition({1, 2, 0});
    object->transform().SetLocalScale({2, 2, 2});
    // Stores the current local position and scale, so it must come after they are set.
    preset->SetPosition();
    EXPECT_EQ(preset->presetPosition.x, 1);

    preset->canSet = true;
    object->transform().SetLocalPosition({5, 5, 5});
    object->transform().SetLocalScale({1, 1, 1});
    // The object is already active, so it has to be switched off first for the activation to
    // happen.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(object->transform().localPosition().x, 1);
    EXPECT_EQ(object->transform().localScale().x, 2);

    preset->isLocally = false; // world values
    preset->presetPosition = {3, 0, 0};
    preset->ResetPosition();
    EXPECT_EQ(object->transform().position().x, 3);
    // World 3 under a parent at 10 is local 3 - 10 = -7.
    EXPECT_EQ(object->transform().localPosition().x, -7);
}

} // namespace
