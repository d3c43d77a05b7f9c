// The level record's JSON: a text that reads as a record gives the same record once written
// and read again, and hostile text (deep nesting, numbers out of range) is refused, not thrown.
#include "FuzzCommon.h"
#include "game/data/DataLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = DataLevel::FromJson(AsText(data, size));
    if (!record) return 0;
    const auto again = DataLevel::FromJson(record->ToJson());
    FUZZ_REQUIRE(again && *again == *record);
    return 0;
}
