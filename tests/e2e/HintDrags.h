#pragma once
// Levels of the built catalogue played in a real window with mouse drags that follow their hints.
#include "WindowedGame.h"

#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace drift::test::e2e {

struct HintedLevel {
    int number = 0; // in the build list, from 1; 0 when it is not there
    std::string file;
    std::vector<level::Direction> moves;
};

// A level of the built assets by its file name (number 0) or its number, with its hint.
inline HintedLevel FindHinted(const std::string& file, int number = 0) {
    const fs::path assets = fs::path(DRIFT_TEST_BINARY_DIR) / "assets";
    const level::Catalogue catalogue = level::LoadCatalogue(assets);
    HintedLevel found;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        if (catalogue.levels[i].entry.file == file || n == number) {
            found.number = n;
            found.file = catalogue.levels[i].entry.file;
        }
    }
    level::HintTable hints;
    const auto text = level::ReadText(level::HintTablePath(assets));
    if (!text || level::ParseHintTable(*text, "hints.txt", hints) || found.number == 0) return {};
    if (const level::HintLine* line = hints.ForLevel(found.number))
        found.moves = line->directionList;
    return found;
}

// The game started with `--level number` has its window, the advert consent answered and the
// level's lobby shown.
inline testing::AssertionResult OpenAtLevel(const WindowedGame& game, int number) {
    if (!game.ready()) return testing::AssertionFailure() << "no window\n" << game.Log();
    if (!game.AnswerConsent()) return testing::AssertionFailure() << "no consent\n" << game.Log();
    if (!game.WaitForLog("Top bar shows LEVEL " + std::to_string(number), 10s))
        return testing::AssertionFailure() << "no lobby of level " << number << "\n" << game.Log();
    std::this_thread::sleep_for(500ms);
    return testing::AssertionSuccess();
}

// A drag of a fifth of the screen from its middle for each move, once the last slide is over.
inline void DragMoves(const WindowedGame& game, const std::vector<level::Direction>& moves) {
    constexpr float kX = 540, kY = 960, kReach = 380;
    for (level::Direction d : moves) {
        const float dx = d == level::Direction::Left    ? -kReach
                         : d == level::Direction::Right ? kReach
                                                        : 0;
        const float dy = d == level::Direction::Up     ? kReach
                         : d == level::Direction::Down ? -kReach
                                                       : 0;
        game.Drag(kX, kY, kX + dx, kY + dy);
        std::this_thread::sleep_for(1200ms); // a slide takes half a second at most
    }
}

} // namespace drift::test::e2e
