// The level file: parsing never crashes, and a level it accepts is within the caps and
// consistent with itself.
#include "FuzzCommon.h"
#include "game/level/Level.h"

using namespace drift::level;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ParseResult result = Parse(AsText(data, size), "fuzz.lvl");
    if (const auto* error = std::get_if<ParseError>(&result)) {
        FUZZ_REQUIRE(error->line >= 1 && error->column >= 1);
        return 0;
    }
    const Level& level = std::get<Level>(result);
    FUZZ_REQUIRE(level.width >= 1 && level.height >= 1);
    FUZZ_REQUIRE(level.width <= kMaxBoardSide && level.height <= kMaxBoardSide);
    FUZZ_REQUIRE(level.tiles.size() == static_cast<std::size_t>(level.width * level.height));
    FUZZ_REQUIRE(level.Inside(level.start) && level.Inside(level.exit));
    FUZZ_REQUIRE(level.TileAt(level.exit) == Tile::Exit);
    for (const Cell& c : level.targets)
        FUZZ_REQUIRE(level.Inside(c));
    for (const Cell& c : level.boxes)
        FUZZ_REQUIRE(level.Inside(c));
    for (const Vent& v : level.vents)
        FUZZ_REQUIRE(v.destination >= 0 && v.destination < static_cast<int>(level.vents.size()));
    for (const Button& b : level.buttons)
        FUZZ_REQUIRE(b.gate >= 0 && b.gate < static_cast<int>(level.gates.size()));
    return 0;
}
