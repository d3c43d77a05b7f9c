#pragma once
// The shipped enemy levels the benchmarks pick: the one with the most robots, the one with the
// most guns, the one with walking patrols.
#include "GameBench.h"

#include "game/level/Catalogue.h"
#include "game/level/Pieces.h"
#include "game/level/pieces/Enemy.h"

#include <algorithm>

namespace drift::bench {

inline const level::Catalogue& Shipped() {
    static const level::Catalogue catalogue = [] {
        Log::SetQuiet(true);
        return level::LoadCatalogue(bench::BuiltAssets());
    }();
    return catalogue;
}

// The enemy level of the list whose robots score highest; its number.
template <class Score> int EnemyLevel(Score score) {
    int best = 0;
    long bestScore = -1;
    const auto& levels = Shipped().levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].level || !level::NeedsTimedProof(*levels[i].level)) continue;
        const long s = score(level::pieces::EnemiesOf(*levels[i].level));
        if (s > bestScore) {
            bestScore = s;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

inline int MostRobots() {
    return EnemyLevel([](const auto& enemies) { return static_cast<long>(enemies.size()); });
}

inline int MostGuns() {
    return EnemyLevel([](const auto& enemies) {
        const long guns = std::count_if(enemies.begin(), enemies.end(), [](const auto& e) {
            return e.kind == level::pieces::EnemyKind::Gun;
        });
        return guns * 100 + static_cast<long>(enemies.size());
    });
}

inline int PatrolsOnly() {
    // The level with the most spikes that walk: Level8AIScript's two.
    const auto& levels = Shipped().levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].level && levels[i].level->script == "Level8AIScript")
            return static_cast<int>(i) + 1;
    return MostRobots();
}

} // namespace drift::bench
