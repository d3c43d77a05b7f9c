#pragma once
// A level read from its board alone, for tests of the rules and the solver on small boards.
#include "game/level/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

namespace drift::level::test {

// `header`: lines of the header after the name, each ending in a newline.
inline Level Board(std::string_view grid, std::string_view header = "") {
    auto parsed = Parse("name: t\n" + std::string(header) + "\n" + std::string(grid), "t.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << e->Message();
        return {};
    }
    return std::get<Level>(parsed);
}

} // namespace drift::level::test
