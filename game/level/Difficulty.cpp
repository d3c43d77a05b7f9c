/*
 * Measures a level in two stages: the solver gives the shortest route, then a search of its own
 * walks the positions reachable by swipes. That search goes forward from the start, noting for
 * each position which ones lead into it, and then backward from the positions next to a win; what
 * the backward pass never marks is a dead end. An unsolved level skips the second stage and scores
 * 0.
 */
#include "game/level/Difficulty.h"

#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace drift::level {

namespace {

struct Node {
    bool lost = false;
    bool winnable = false;           // a sequence of swipes from here wins
    std::vector<std::uint32_t> from; // positions one swipe leads here from
};

} // namespace

Difficulty Measure(const Level& level, const MeasureOptions& options) {
    Difficulty d;
    const SolveResult solved = Solve(level);
    d.searched = solved.states;
    if (!solved.solved()) {
        d.message = solved.message;
        return d;
    }
    d.solved = true;
    d.moves = solved.moves.size();
    d.ways = solved.shortestWays;

    // Every position the start reaches, with the swipes that lead into each, then backwards from
    // the positions one swipe away from a win: what is left is the dead ends.
    const Rules rules(level);
    // `nodes` and `queue` grow together, so one index names a position in both, and `seen` maps
    // its key to that index.
    std::vector<Node> nodes(1);
    std::vector<Position> queue{rules.Start()};
    std::unordered_map<std::string, std::uint32_t> seen{{PositionKey(queue[0]), 0}};
    std::vector<std::uint32_t> winners;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // A lost position stays counted in `nodes`, but no swipes are tried from it.
        if (nodes[head].lost) continue;
        ++d.inPlay;
        bool wins = false;
        for (Direction dir : kDirections) {
            SlideOutcome s = rules.Slide(queue[head], dir);
            if (!s.moved) continue;
            ++d.swipes;
            // A won position gets no node; the position before it is noted as a winner instead.
            if (s.after.won) {
                wins = true;
                continue;
            }
            auto [it, fresh] =
                seen.try_emplace(PositionKey(s.after), static_cast<std::uint32_t>(queue.size()));
            if (fresh) {
                if (queue.size() >= options.maxPositions) {
                    d.complete = false;
                    // The key must go again, or a later swipe would find an index that has no
                    // node.
                    seen.erase(it);
                    continue;
                }
                nodes.emplace_back().lost = s.after.lost;
                queue.push_back(std::move(s.after));
            }
            nodes[it->second].from.push_back(static_cast<std::uint32_t>(head));
        }
        if (wins) winners.push_back(static_cast<std::uint32_t>(head));
    }
    for (std::uint32_t w : winners)
        nodes[w].winnable = true;
    // `winners` grows during the walk, hence the index. Marking a node before pushing it keeps it
    // from being added twice, so loops between positions end.
    for (std::size_t i = 0; i < winners.size(); ++i)
        for (std::uint32_t prev : nodes[winners[i]].from)
            if (!nodes[prev].winnable) {
                nodes[prev].winnable = true;
                winners.push_back(prev);
            }
    d.positions = nodes.size();
    for (const Node& n : nodes)
        if (!n.winnable) ++d.deadEnds;
    return d;
}

double DifficultyScore(const Difficulty& d, bool timed) {
    if (!d.solved) return 0.0;
    // The floor of 1 keeps log2 finite. Example: 8 moves, a dead share of 0.25 and 64 positions
    // searched give 8 x 1.25 + 6 = 16, or 19 when timed.
    const double search = std::log2(static_cast<double>(std::max<std::size_t>(d.searched, 1)));
    return static_cast<double>(d.moves) * (1.0 + d.deadShare()) + search +
           (timed ? kTimedBonus : 0.0);
}

} // namespace drift::level
