#pragma once
// A level read from its board alone, for tests of the rules and the solver on small boards.
#include "game/level/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

namespace drift::level::test {

inline Level Board(std::string_view grid) {
    auto parsed = Parse("name: t\n\n" + std::string(grid), "t.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << e->Message();
        return {};
    }
    return std::get<Level>(parsed);
}

} // namespace drift::level::test
