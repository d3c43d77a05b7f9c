// The lookups of the data tables: item icons by id, and the lucky wheel's draw.
#include "game/data/DataTables.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DataTables, IconLookups) {
    DataTexture t;
    t.ListIconHats.assign(10, "art/items/hat.svg");
    t.ListIconSkins.assign(6, "art/items/skin.svg");
    t.ListIconSkills = {"skill_0", "skill_1"};
    t.ListIconSprKey = {"held", "empty"};
    EXPECT_EQ(t.GetIconHat(9), "art/items/hat.svg");
    EXPECT_EQ(t.GetIconHat(10), "") << "an id equal to the length shows no icon";
    EXPECT_EQ(t.GetIconSkin(-3), "");
    // Only skills treat -1 this way: it shows entry 0, while an id past the end still gives no
    // icon.
    EXPECT_EQ(t.GetIconSkill(-1), "skill_0") << "nothing equipped shows the first skill";
    EXPECT_EQ(t.GetIconSkill(2), "");
    EXPECT_EQ(t.GetIconKey(true), "held");
    EXPECT_EQ(t.GetIconKey(false), "empty");
}

TEST(DataTables, WheelDrawsEverySliceAndNeverTheCount) {
    DataLuckyWheel w;
    w.ListDataRewrds.resize(8);
    // A fixed seed makes the draws repeatable. With 2000 draws over 8 slices each is expected
    // about 250 times, so a slice missing from the set means it cannot be drawn. An 8 in the set
    // would index one past the last slice.
    drift::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(w.GetIdLuckyWheel());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

} // namespace
