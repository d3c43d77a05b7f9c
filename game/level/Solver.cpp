#include "game/level/Solver.h"

#include "game/level/Rules.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace drift::level {

namespace {

// Positions are keyed by their bytes: player, targets left, boxes.
std::string Key(const Position& p) {
    std::string k;
    k.reserve(2 + 8 + 2 * p.boxes.size());
    auto put16 = [&](int v) {
        k += static_cast<char>(v & 0xff);
        k += static_cast<char>((v >> 8) & 0xff);
    };
    put16(p.player);
    for (int i = 0; i < 8; ++i)
        k += static_cast<char>((p.targetsLeft >> (8 * i)) & 0xff);
    for (int b : p.boxes)
        put16(b);
    return k;
}

struct Node {
    Position position;
    std::uint32_t parent;
    Direction move;
    std::uint32_t depth;
    std::uint64_t ways;
};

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
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    std::vector<Node> nodes;
    std::unordered_map<std::string, std::uint32_t> seen;
    nodes.push_back({rules.Start(), kNone, Direction::Up, 0, 1});
    seen.emplace(Key(nodes[0].position), 0);

    std::uint32_t winParent = kNone;
    Direction winMove = Direction::Up;
    std::uint64_t winWays = 0;
    std::uint32_t winDepth = 0;

    for (std::uint32_t head = 0; head < nodes.size(); ++head) {
        const std::uint32_t depth = nodes[head].depth;
        // Finish the layer that found the first win so every shortest solution is counted.
        if (winParent != kNone && depth + 1 > winDepth) break;
        for (Direction d : kDirections) {
            SlideOutcome s = rules.Slide(nodes[head].position, d);
            if (!s.moved) continue;
            if (s.after.won) {
                if (winParent == kNone) {
                    winParent = head;
                    winMove = d;
                    winDepth = depth + 1;
                }
                winWays = SaturatingAdd(winWays, nodes[head].ways);
                continue;
            }
            auto [it, fresh] =
                seen.try_emplace(Key(s.after), static_cast<std::uint32_t>(nodes.size()));
            if (fresh) {
                if (nodes.size() >= options.maxStates) {
                    result.status = SolveResult::Status::GaveUp;
                    result.states = nodes.size();
                    result.message = "gave up after " + std::to_string(nodes.size()) + " positions";
                    return result;
                }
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
    std::unordered_map<std::string, char> seen{{Key(queue[0]), 0}};
    auto mark = [&](const Position& p) {
        reached[static_cast<size_t>(p.player)] = true;
        for (int b : p.boxes)
            reached[static_cast<size_t>(b)] = true;
    };
    mark(queue[0]);
    for (size_t head = 0; head < queue.size() && queue.size() < options.maxStates; ++head) {
        for (Direction d : kDirections) {
            const Position& from = queue[head];
            const SlideOutcome s = rules.Slide(from, d);
            if (!s.moved) continue;
            // The character crossed every cell between where it was and where it stopped.
            for (Cell c = level.CellOf(from.player); level.Index(c) != s.after.player;
                 c = Neighbour(c, d))
                reached[static_cast<size_t>(level.Index(c))] = true;
            mark(s.after);
            for (int b : s.after.boxes) {
                if (std::binary_search(from.boxes.begin(), from.boxes.end(), b)) continue;
                for (Cell c = level.CellOf(from.player); level.Index(c) != b; c = Neighbour(c, d))
                    reached[static_cast<size_t>(level.Index(c))] = true;
            }
            if (!s.after.won && seen.try_emplace(Key(s.after), 0).second) queue.push_back(s.after);
        }
    }
    return reached;
}

} // namespace drift::level
