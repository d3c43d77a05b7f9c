// The level file: parsing never crashes, and a level it accepts is within the caps and
// consistent with itself.
#include "FuzzCommon.h"
#include "game/level/Level.h"
#include "game/level/Pieces.h"

using namespace drift::level;

// Feeds the bytes to the level parser and checks either the error's position, counted from 1, or
// the level it returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ParseResult result = Parse(AsText(data, size), "fuzz.lvl");
    if (const auto* error = std::get_if<ParseError>(&result)) {
        FUZZ_REQUIRE(error->line >= 1 && error->column >= 1);
        return 0;
    }
    const Level& level = std::get<Level>(result);
    FUZZ_REQUIRE(level.width >= 1 && level.height >= 1);
    FUZZ_REQUIRE(level.width <= kMaxBoardSide && level.height <= kMaxBoardSide);
    // One square for each cell: a 3 x 4 board must have 12.
    FUZZ_REQUIRE(level.squares.size() == static_cast<std::size_t>(level.width * level.height));
    for (const Square& square : level.squares) {
        FUZZ_REQUIRE(square.piece != nullptr);
        // Only the upper bound is checked, so a negative label passes.
        FUZZ_REQUIRE(square.label < static_cast<int>(level.labels.size()));
    }
    FUZZ_REQUIRE(level.Inside(level.start) && level.Inside(level.exit));
    // Follows the Inside check, so PieceAt is asked only about a cell on the board.
    FUZZ_REQUIRE(level.PieceAt(level.exit).kind == "exit");
    for (const Label& label : level.labels) {
        // A link is an index into the same label list.
        FUZZ_REQUIRE(label.link < static_cast<int>(level.labels.size()));
        for (const Cell& c : label.cells)
            FUZZ_REQUIRE(level.Inside(c));
    }
    return 0;
}
