// The binary records of "wonList.json" and "version.json": whatever reads as a record is written
// back byte for byte, and nothing else reads as one.
#include "FuzzCommon.h"
#include "game/data/BinarySerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    if (auto list = BinarySerializer::DeserializeLevelList(bytes)) {
        FUZZ_REQUIRE(BinarySerializer::Serialize(*list) == bytes);
        FUZZ_REQUIRE(!BinarySerializer::DeserializeText(bytes));
    }
    if (auto text = BinarySerializer::DeserializeText(bytes))
        FUZZ_REQUIRE(BinarySerializer::Serialize(*text) == bytes);
    return 0;
}
