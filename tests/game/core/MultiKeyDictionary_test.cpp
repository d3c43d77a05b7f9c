// The two-level map.
#include "game/core/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a two-level map in which indexing an outer key creates an empty inner map, while asking
// about a pair of keys changes nothing.
TEST(MultiKeyDictionary, IndexingCreatesContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, float> d;
    EXPECT_FALSE(d.ContainsKey("hat", 1));
    EXPECT_EQ(d.Count(), 0u) << "ContainsKey of an unknown outer key creates nothing";
    EXPECT_TRUE(d["hat"].empty());
    EXPECT_EQ(d.Count(), 1u);
    d["hat"][1] = 0.5f;
    EXPECT_TRUE(d.ContainsKey("hat", 1));
    EXPECT_FALSE(d.ContainsKey("hat", 2));
}

} // namespace
