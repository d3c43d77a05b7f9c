// The framed binary records of the progress files.
#include "game/data/BinarySerializer.h"

#include <gtest/gtest.h>

namespace {

// Writes level lists and texts to binary records and reads them back, then damages the records to
// see them refused. Reading yields either the full value or nothing, never a partial list.
std::vector<LevelSelectorData> Sample() {
    return {{1, true, true}, {2, true, false}, {3, false, false}};
}

TEST(BinarySerializer, ListsAndTextsRoundTrip) {
    EXPECT_EQ(BinarySerializer::DeserializeLevelList(BinarySerializer::Serialize(Sample())),
              Sample());
    const std::vector<LevelSelectorData> empty;
    // An empty list must come back as a present, empty value, distinct from the missing value that
    // marks a failed read.
    EXPECT_EQ(BinarySerializer::DeserializeLevelList(BinarySerializer::Serialize(empty)), empty);
    EXPECT_EQ(BinarySerializer::DeserializeText(BinarySerializer::Serialize("1.0.5")), "1.0.5");
}

TEST(BinarySerializer, EveryTruncationAndEveryFlippedByteIsRejected) {
    const std::string bytes = BinarySerializer::Serialize(Sample());
    // Starts at length 0, so an empty record is refused as well.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(BinarySerializer::DeserializeLevelList(bytes.substr(0, length))) << length;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flips a single bit, so the byte always changes, wherever in the record it lies.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        EXPECT_FALSE(BinarySerializer::DeserializeLevelList(damaged)) << "byte " << at;
    }
    EXPECT_FALSE(BinarySerializer::DeserializeLevelList(bytes + "x")) << "trailing bytes";
}

TEST(BinarySerializer, ARecordOfAnotherKindIsNotTakenForThisOne) {
    // Both records are intact here, so the refusal has to come from their kind and not from
    // damage.
    EXPECT_FALSE(BinarySerializer::DeserializeLevelList(BinarySerializer::Serialize("1.0.5")));
    EXPECT_FALSE(BinarySerializer::DeserializeText(BinarySerializer::Serialize(Sample())));
    EXPECT_FALSE(BinarySerializer::DeserializeText("{\"level\":1}"));
}

TEST(BinarySerializer, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(BinarySerializer::Crc32("123456789"), 0xCBF43926u);
}

} // namespace
