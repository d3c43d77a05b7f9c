// The hint table: what is read is written back and read again the same.
#include "FuzzCommon.h"
#include "game/level/HintTable.h"

using namespace drift::level;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HintTable table;
    // The result is ignored on purpose of the check: whatever lines the table holds afterwards
    // must be within the cap and survive the round trip.
    ParseHintTable(AsText(data, size), "hints.txt", table);
    FUZZ_REQUIRE(table.lines.size() <= static_cast<std::size_t>(kMaxHintLines));
    const std::string written = FormatHintTable(table);
    HintTable again;
    // A true result here would mean that the table's own written form was refused.
    FUZZ_REQUIRE(!ParseHintTable(written, "hints.txt", again));
    FUZZ_REQUIRE(again.lines.size() == table.lines.size());
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        FUZZ_REQUIRE(again.lines[i].levelID == table.lines[i].levelID);
        FUZZ_REQUIRE(again.lines[i].directionList == table.lines[i].directionList);
    }
    return 0;
}
