/*
 * Plays timed solutions through the headless game, to prove a stored one or to find a new one.
 * Prove replays a level's moves in each phase and then checks that the start can be stood on.
 * SearchTimed takes routes from the board without its enemies and lets Search fit a time to each
 * swipe, one after another, playing the level anew for each trial. A timing is accepted when its
 * swipes bear a small shift and the whole wins in all phases. WriteTimedLine then stores it in the
 * level file's header.
 */
#include "tools/levels/TimedProof.h"

#include "engine/core/Files.h"
#include "game/level/Catalogue.h"
#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"
#include "game/level/TimedMoves.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace drift::levels_tool {

using namespace drift::level;
using game::PlayTimed;
using game::TimedPlay;
using game::TimedPlayOptions;

// The game is built on first use, so a run without timed levels does not pay for it, and then
// shared by later proofs and searches. The reference is good for as long as the prover lives.
game::HeadlessGame& GameReplayProver::Game() const {
    if (!game_) game_ = std::make_unique<game::HeadlessGame>(assets_);
    return *game_;
}

std::optional<ParseError> GameReplayProver::Prove(const Level& level, int number) const {
    if (level.timed.empty())
        return ParseError{level.fileName, 1, 1,
                          "the level has no timed solution ('timed:'); drift-levels timed finds "
                          "one through the game"};
    game::HeadlessGame& game = Game();
    if (!game.ready()) return ParseError{level.fileName, 1, 1, "the game did not start"};
    for (int phase = 0; phase < kPhases; ++phase) {
        const TimedPlay r = PlayTimed(game.engine(), number, level.timed, {.phaseFrames = phase});
        if (!r.won())
            return ParseError{level.fileName, level.timedLine, 1,
                              fmt::format("the timed solution does not win through the game: {} "
                                          "(frames in phase {} of {})",
                                          r.Describe(), phase, kPhases)};
    }
    // A play without moves that just stands at the start. Ending as Stopped means the character
    // lasted the whole time; another end fails the level, even though its solution wins.
    const TimedPlay idle = PlayTimed(game.engine(), number, {}, {.holdAfter = kStartSafeSeconds});
    if (idle.end != TimedPlay::End::Stopped)
        return level.ErrorAt(level.start,
                             fmt::format("the character standing at its start does not last {} s "
                                         "({}); keep the start out of the robots' way",
                                         kStartSafeSeconds, idle.Describe()));
    return std::nullopt;
}

namespace {

// Winning routes of the static board, shortest first, each visiting a position once.
std::vector<std::vector<Direction>> Routes(const Level& board, const SearchOptions& options) {
    std::vector<std::vector<Direction>> routes;
    const SolveResult solved = Solve(board);
    if (!solved.solved()) return routes;
    const Rules rules(board);
    std::vector<Position> path{rules.Start()};
    std::vector<Direction> moves;
    // Depth-first walk that collects wins of exactly the given length. The lambda takes itself as
    // an argument so that it can recurse, and path and moves are put back after each step.
    auto walk = [&](auto& self, size_t length) -> void {
        if (static_cast<int>(routes.size()) >= options.maxRoutes) return;
        for (Direction d : kDirections) {
            const SlideOutcome s = rules.Slide(path.back(), d);
            if (!s.moved || s.after.lost) continue;
            if (s.after.won) {
                // A shorter win was already collected by an earlier pass, so it is dropped here.
                // Either way the walk does not go on past a win.
                if (moves.size() + 1 == length) {
                    moves.push_back(d);
                    routes.push_back(moves);
                    moves.pop_back();
                }
                continue;
            }
            if (moves.size() + 1 >= length ||
                std::find(path.begin(), path.end(), s.after) != path.end())
                continue;
            path.push_back(s.after);
            moves.push_back(d);
            self(self, length);
            moves.pop_back();
            path.pop_back();
        }
    };
    // One pass per length puts shorter routes first, which matters when maxRoutes cuts the list.
    // With a shortest solution of 6 moves and extraMoves 2, the passes are 6, 7 and 8.
    for (size_t length = solved.moves.size();
         length <= solved.moves.size() + static_cast<size_t>(options.extraMoves); ++length)
        walk(walk, length);
    return routes;
}

// Level times on the grid of physics steps.
float OnStep(float t) {
    // Rounds up to the next multiple of 0.02 s: 0.05 becomes 0.06. The small amount taken off
    // first keeps a time already on the grid, such as 0.40, from moving up a step through float
    // error.
    return std::ceil(t / 0.02f - 1e-3f) * 0.02f;
}

// Backtracking search for the swipe times of one route at a time. NewRoute must be called before
// From, as it sets the limit From stops at. The game, options and result are held by reference and
// must outlive the search.
class Search {
public:
    Search(game::HeadlessGame& game, int number, const SearchOptions& options, SearchResult& out)
        : game_(game), number_(number), options_(options), out_(out) {}

    TimedPlay Trial(const std::vector<TimedMove>& moves, int phase = 0) {
        ++out_.trials;
        return PlayTimed(game_.engine(), number_, moves, {.phaseFrames = phase});
    }

    // The last swipe has to win. An earlier one has to leave the character alive and at rest with
    // all the swipes so far carried out.
    static bool Good(const TimedPlay& r, bool last, size_t moves) {
        return last ? r.won()
                    : r.end == TimedPlay::End::Stopped && r.moves == static_cast<int>(moves);
    }

    // Plays this route may still use; how many of its moves some timing got through.
    void NewRoute() {
        // The limit is a total, not a count per route: with 120 trials made and routeTrials 300,
        // this route may go on until 420.
        routeLimit_ = out_.trials + options_.routeTrials;
        deepest_ = 0;
    }
    int deepest() const { return deepest_; }
    bool spent() const { return out_.trials >= routeLimit_; }
    // Seconds the chosen swipes wait beyond the earliest moment each could be made.
    float Waited() const {
        float sum = 0;
        for (float w : waits_)
            sum += w;
        return sum;
    }

    // Chooses the time of the next swipe, then calls itself for the one after. On success chosen
    // and waits_ stay filled for the caller to read; on failure both are back as they were on
    // entry.
    bool From(const std::vector<Direction>& route, std::vector<TimedMove>& chosen, float earliest) {
        const size_t i = chosen.size();
        const bool last = i + 1 == route.size();
        for (float t = OnStep(earliest); t <= earliest + options_.horizon; t += options_.step) {
            if (out_.trials >= options_.maxTrials || out_.trials >= routeLimit_) return false;
            chosen.push_back({route[i], OnStep(t)});
            waits_.push_back(OnStep(t) - OnStep(earliest));
            const TimedPlay r = Trial(chosen);
            const bool good = Good(r, last, i + 1);
            if (good) deepest_ = std::max(deepest_, static_cast<int>(i) + 1);
            // Dead while waiting for this swipe: waiting longer cannot help.
            const bool diedWaiting =
                r.end == TimedPlay::End::Lost && r.moves == static_cast<int>(i);
            // Cheapest test first: the shifts cost at most two plays, while the phases or the rest
            // of the route can cost many. The next swipe may come no earlier than this one's stop
            // plus the margin.
            if (good && Robust(chosen, last) &&
                (last ? EveryPhase(chosen) : From(route, chosen, r.stopTime + options_.margin)))
                return true;
            chosen.pop_back();
            waits_.pop_back();
            if (diedWaiting) return false;
        }
        return false;
    }

private:
    // The same swipe a little earlier and a little later does as well.
    bool Robust(std::vector<TimedMove>& chosen, bool last) {
        const float t = chosen.back().time;
        for (float shift : {-options_.margin, options_.margin}) {
            chosen.back().time = OnStep(t + shift);
            // A shifted swipe must still come after the one before it; if not, it fails without
            // using up a play. The time is restored before returning, since From goes on with it.
            const bool ok =
                chosen.back().time > (chosen.size() > 1 ? chosen[chosen.size() - 2].time : -1) &&
                Good(Trial(chosen), last, chosen.size());
            chosen.back().time = t;
            if (!ok) return false;
        }
        return true;
    }

    bool EveryPhase(const std::vector<TimedMove>& chosen) {
        // Starts at 1 because From has just won with the same moves in phase 0.
        for (int phase = 1; phase < kPhases; ++phase)
            if (!Trial(chosen, phase).won()) return false;
        return true;
    }

    // Runs parallel to the chosen moves, one wait for each swipe.
    std::vector<float> waits_;
    int routeLimit_ = 0;
    int deepest_ = 0;
    game::HeadlessGame& game_;
    int number_;
    const SearchOptions& options_;
    SearchResult& out_;
};

} // namespace

SearchResult SearchTimed(game::HeadlessGame& game, const Level& level, int number,
                         const SearchOptions& options) {
    SearchResult out;
    if (!game.ready()) {
        out.why = "the game did not start";
        return out;
    }
    const Level board = WithoutTimedPieces(level);
    const auto routes = Routes(board, options);
    if (routes.empty()) {
        out.why = "the board without its enemies cannot be solved";
        return out;
    }
    Search search(game, number, options, out);
    // Beginnings of routes no timing got past: the moves up to the one that always failed.
    std::vector<std::vector<Direction>> dead;
    auto startsDead = [&](const std::vector<Direction>& route) {
        return std::any_of(dead.begin(), dead.end(), [&](const auto& d) {
            // The length test comes first, as std::equal would read past the end of a route
            // shorter than the dead beginning.
            return d.size() <= route.size() && std::equal(d.begin(), d.end(), route.begin());
        });
    };
    for (const auto& route : routes) {
        if (startsDead(route)) continue;
        ++out.routes;
        search.NewRoute();
        std::vector<TimedMove> chosen;
        if (search.From(route, chosen, options.firstSwipe)) {
            out.moves = chosen;
            out.waited = search.Waited();
            return out;
        }
        if (out.trials >= options.maxTrials) break;
        // Only a route tried to the end tells that its beginning leads nowhere.
        if (!search.spent())
            dead.emplace_back(route.begin(),
                              route.begin() + std::min<long>(search.deepest() + 1,
                                                             static_cast<long>(route.size())));
    }
    out.why = fmt::format("no timing of {} routes of the board wins ({} plays through the game)",
                          out.routes, out.trials);
    return out;
}

bool WriteTimedLine(const std::filesystem::path& file, const std::vector<TimedMove>& moves) {
    const auto text = ReadText(file);
    if (!text) return false;
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final newline yields one empty last line, removed below, so files with and without it are
    // treated alike and are written back with one.
    while (pos <= text->size()) {
        size_t nl = text->find('\n', pos);
        if (nl == std::string::npos) nl = text->size();
        lines.push_back(text->substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    auto blank = [](const std::string& l) {
        // Counting '\r' as blank lets the header end at an empty line in files with Windows line
        // ends too.
        return l.find_first_not_of(" \t\r") == std::string::npos;
    };
    size_t headerEnd = 0;
    while (headerEnd < lines.size() && !blank(lines[headerEnd]))
        ++headerEnd;
    // Old solutions are removed from the header only, the lines before the first blank one. After
    // an erase the next line moves into place i, so i stays, and headerEnd shrinks so that the new
    // line still lands at the header's end.
    for (size_t i = 0; i < headerEnd;) {
        if (lines[i].rfind("timed:", 0) == 0) {
            lines.erase(lines.begin() + static_cast<long>(i));
            --headerEnd;
        } else {
            ++i;
        }
    }
    lines.insert(lines.begin() + static_cast<long>(headerEnd), "timed: " + FormatTimedMoves(moves));
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return Files::WriteAtomic(file, out);
}

} // namespace drift::levels_tool
