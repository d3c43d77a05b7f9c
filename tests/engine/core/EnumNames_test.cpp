// Names of enumeration values from one table per enumeration.
#include "engine/core/EnumNames.h"

#include <gtest/gtest.h>

#include <array>

namespace sample {
// Values with gaps, and one the table leaves out.
enum class Gift { GOLD = 0, HAT = 4, SKIN = 5, Unlisted = 9 };
constexpr auto EnumNamesOf(Gift) {
    return drift::EnumNameTable<Gift>(
        {{Gift::GOLD, "GOLD"}, {Gift::HAT, "HAT"}, {Gift::SKIN, "SKIN"}});
}
} // namespace sample

namespace {

using sample::Gift;

TEST(EnumNames, NamesValuesAndBack) {
    static_assert(drift::EnumName(Gift::HAT) == "HAT", "usable at compile time");
    for (Gift g : drift::EnumValues<Gift>()) {
        SCOPED_TRACE(static_cast<int>(g));
        EXPECT_EQ(drift::EnumFromName<Gift>(drift::EnumName(g)), g);
    }
    EXPECT_EQ(drift::EnumValues<Gift>(), (std::array<Gift, 3>{Gift::GOLD, Gift::HAT, Gift::SKIN}));
    EXPECT_EQ(drift::EnumName(Gift::Unlisted), "");
    EXPECT_EQ(drift::EnumName(static_cast<Gift>(2)), "");
    EXPECT_EQ(drift::EnumFromName<Gift>("hat"), std::nullopt) << "names compare exactly";
    EXPECT_EQ(drift::EnumFromName<Gift>(""), std::nullopt);
}

} // namespace
