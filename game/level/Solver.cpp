/*
 * Searches a level's positions breadth first, one swipe to a step, so the first win found is as
 * short as any. Solve keeps its nodes in one vector that is both queue and tree: each node holds
 * its parent's index, and the winning moves are read back along those. ReachableCells walks
 * positions the same way without a tree and only marks cells. Both tell positions apart by
 * PositionKey and ask WhyNotModelled before they build Rules.
 */
#include "game/level/Solver.h"

#include "game/level/Rules.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace drift::level {

// Positions are keyed by their bytes: the character's cell and the pieces' state.
std::string PositionKey(const Position& p) {
    // Four bytes per value, low byte first, so values cannot run into each other: 258 becomes 02
    // 01 00 00. The won and lost flags are not in the key; the searches below store no slide
    // result that has either set.
    std::string k;
    k.reserve(4 * (1 + p.state.size()));
    auto put = [&](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            k += static_cast<char>((u >> shift) & 0xff);
    };
    put(p.player);
    for (std::int32_t v : p.state)
        put(v);
    return k;
}

namespace {

// ways counts the shortest move sequences that lead here from the start, while parent and move
// record just the first one found.
struct Node {
    Position position;
    std::uint32_t parent;
    Direction move;
    std::uint32_t depth;
    std::uint64_t ways;
};

// Compares with max - b because a + b itself would wrap around to a small number.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

} // namespace

std::string KeypadMoves(const std::vector<Direction>& moves) {
    std::string out;
    for (Direction d : moves) {
        if (!out.empty()) out += ' ';
        out += KeypadDigit(d);
    }
    return out;
}

SolveResult Solve(const Level& level, const SolveOptions& options) {
    SolveResult result;
    if (std::string why = Rules::WhyNotModelled(level); !why.empty()) {
        result.status = SolveResult::Status::NotModelled;
        result.message = std::move(why);
        return result;
    }
    const Rules rules(level);
    // Stands for "no node": the parent of the start, and winParent until a win is found.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    std::vector<Node> nodes;
    std::unordered_map<std::string, std::uint32_t> seen;
    nodes.push_back({rules.Start(), kNone, Direction::Up, 0, 1});
    seen.emplace(PositionKey(nodes[0].position), 0);

    std::uint32_t winParent = kNone;
    Direction winMove = Direction::Up;
    std::uint64_t winWays = 0;
    std::uint32_t winDepth = 0;

    // Nodes are addressed by index throughout, since push_back may move the vector and leave
    // references dangling.
    for (std::uint32_t head = 0; head < nodes.size(); ++head) {
        const std::uint32_t depth = nodes[head].depth;
        // Finish the layer that found the first win so every shortest solution is counted.
        if (winParent != kNone && depth + 1 > winDepth) break;
        for (Direction d : kDirections) {
            SlideOutcome s = rules.Slide(nodes[head].position, d);
            if (!s.moved || s.after.lost) continue;
            if (s.after.won) {
                if (winParent == kNone) {
                    winParent = head;
                    winMove = d;
                    winDepth = depth + 1;
                }
                // A win gets no node, so its ways are summed here: winning swipes from nodes with
                // 2 and 1 ways make 3.
                winWays = SaturatingAdd(winWays, nodes[head].ways);
                continue;
            }
            // The index stored is the one the new node will get, so the push below must come
            // before any other.
            auto [it, fresh] =
                seen.try_emplace(PositionKey(s.after), static_cast<std::uint32_t>(nodes.size()));
            if (fresh) {
                if (nodes.size() >= options.maxStates) {
                    result.status = SolveResult::Status::GaveUp;
                    result.states = nodes.size();
                    result.message = "gave up after " + std::to_string(nodes.size()) + " positions";
                    return result;
                }
                // Another equally short way to a known position. Its node still waits in the
                // queue, so the sum is complete before it is expanded; a longer way, or one back
                // to an earlier layer, adds nothing.
                nodes.push_back({std::move(s.after), head, d, depth + 1, nodes[head].ways});
            } else if (nodes[it->second].depth == depth + 1) {
                nodes[it->second].ways = SaturatingAdd(nodes[it->second].ways, nodes[head].ways);
            }
        }
    }

    result.states = nodes.size();
    if (winParent == kNone) {
        result.status = SolveResult::Status::Unsolvable;
        result.message = "unsolvable: no sequence of swipes reaches the open exit";
        return result;
    }
    result.status = SolveResult::Status::Solved;
    result.shortestWays = winWays;
    result.moves.push_back(winMove);
    // Walks from the last move to the first and stops at the start node, whose move is only a
    // filler. A win on the first swipe skips the loop.
    for (std::uint32_t n = winParent; nodes[n].parent != kNone; n = nodes[n].parent)
        result.moves.push_back(nodes[n].move);
    std::reverse(result.moves.begin(), result.moves.end());
    return result;
}

std::vector<bool> ReachableCells(const Level& level, const SolveOptions& options) {
    std::vector<bool> reached(static_cast<size_t>(level.width * level.height), false);
    if (!Rules::WhyNotModelled(level).empty()) return reached;
    const Rules rules(level);
    std::vector<Position> queue{rules.Start()};
    std::unordered_map<std::string, char> seen{{PositionKey(queue[0]), 0}};
    // Nothing enters the start cells by standing on them, so no slide would report them as
    // crossed.
    for (int cell : rules.MoverCells(queue[0]))
        reached[static_cast<size_t>(cell)] = true;
    for (size_t head = 0; head < queue.size() && queue.size() < options.maxStates; ++head) {
        for (Direction d : kDirections) {
            const SlideOutcome s = rules.Slide(queue[head], d);
            if (!s.moved) continue;
            // Marked before the outcome is looked at, so the cells of a winning or losing slide
            // count too, though the search does not go on from there.
            for (int cell : s.crossed)
                reached[static_cast<size_t>(cell)] = true;
            if (!s.after.won && !s.after.lost && seen.try_emplace(PositionKey(s.after), 0).second)
                queue.push_back(s.after);
        }
    }
    return reached;
}

} // namespace drift::level
