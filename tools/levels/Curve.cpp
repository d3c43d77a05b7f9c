/*
 * Measures each level of the catalogue and checks whether their order makes a good difficulty
 * curve. MeasureCurve builds one CurvePoint per level in list order, then passes the finished
 * curve through checks that set marks on the points or add sentences to its problems. Those checks
 * look at neighbours, blocks and first appearances, so they need all points in place first.
 * PrintCurve shows the points and problems, and CurveCommand turns the outcome into an exit code.
 */
#include "tools/levels/Curve.h"

#include "game/level/LevelScripts.h"
#include "game/level/Pieces.h"
#include "game/level/pieces/Enemy.h"
#include "game/level/pieces/Gate.h"
#include "game/level/pieces/Key.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

namespace drift::levels_tool {

using namespace drift::level;

namespace {

// Pieces every level has or may have without them being an idea of their own.
bool Plain(std::string_view kind) {
    // Keys are left out of the mechanics because they have a field and a check of their own, in
    // CheckKeys.
    static const std::set<std::string_view> plain{"floor", "wall",   "nothing",   "start",
                                                  "exit",  "target", pieces::kKey};
    return plain.contains(kind);
}

std::string Join(const std::vector<std::string>& v, std::string_view sep) {
    std::string out;
    for (const std::string& s : v) {
        if (!out.empty()) out += sep;
        out += s;
    }
    return out;
}

// A level is hard when its score reaches both a fixed floor and a multiple of the median of the
// levels just before it. The first rules.window levels have too few before them and are not
// judged. The window must be at least 1, as the median needs a score to work on.
void MarkHardLevels(Curve& curve, const CurveRules& rules) {
    auto& pts = curve.points;
    for (size_t i = static_cast<size_t>(rules.window); i < pts.size(); ++i) {
        std::vector<double> before;
        for (size_t k = i - static_cast<size_t>(rules.window); k < i; ++k)
            before.push_back(pts[k].score);
        std::sort(before.begin(), before.end());
        const size_t mid = before.size() / 2;
        // The median keeps one earlier spike from hiding the next. Scores of 10, 12, 14 and 30
        // give (12 + 14) / 2 = 13, where the mean would be 16.5; with a ratio of 1.5 a level is
        // then hard from 19.5, if the floor allows it.
        const double median = before.size() % 2 ? before[mid] : (before[mid - 1] + before[mid]) / 2;
        pts[i].hard = pts[i].score >= rules.hardFloor && pts[i].score >= rules.hardRatio * median;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        if (!pts[i].hard) continue;
        if (i + 1 == pts.size()) continue; // the last level: nothing follows it
        CurvePoint& next = pts[i + 1];
        // Measured against the hard level itself, not the median: after a score of 40, a ratio of
        // 0.6 asks for 24 or less.
        next.breather = next.score <= rules.breatherRatio * pts[i].score;
        if (!next.breather)
            curve.problems.push_back(fmt::format(
                "level {}: hard ({:.1f}) and level {} after it is no breather ({:.1f}, more than "
                "{:.0f}% of it)",
                pts[i].number, pts[i].score, next.number, next.score, rules.breatherRatio * 100));
    }
}

// A mechanic is introduced on a level of its own: the first level that has it holds no other
// mechanic the player has not met before (a gate needs a box to hold its button, so a gate may
// come with boxes once boxes are known), and its note on the lobby's card says what the new
// piece does. A reorder that puts another level of the mechanic first would leave the player
// meeting it unexplained.
void CheckMechanics(Curve& curve, const CurveRules& rules) {
    // Filled as the levels go by, so at each level it holds just the mechanics of earlier ones.
    // The pointers into curve.points stay good because the checks add only to curve.problems.
    std::map<std::string, std::vector<const CurvePoint*>> uses;
    for (const CurvePoint& p : curve.points) {
        std::vector<std::string> fresh;
        // The level's own mechanics are entered in uses only after this loop and the checks below,
        // so that two new ones on the same level are both seen as new.
        for (const std::string& m : p.mechanics)
            if (!uses.contains(m)) fresh.push_back(m);
        if (fresh.size() > 1)
            curve.problems.push_back(
                fmt::format("level {}: {} are all new at once", p.number, Join(fresh, ", ")));
        if (!fresh.empty() && !p.note)
            curve.problems.push_back(
                fmt::format("level {}: brings in {} without a note: saying what it does",
                            p.number, Join(fresh, ", ")));
        for (const std::string& m : p.mechanics)
            uses[m].push_back(&p);
    }
    // MechanicsOf names a mechanic once per level, so the size of each list is a number of levels.
    // A mechanic found on no level has no entry and is not reported.
    for (const auto& [mechanic, levels] : uses)
        if (static_cast<int>(levels.size()) < rules.mechanicLevels)
            curve.problems.push_back(fmt::format("{} is on {} levels; every mechanic needs {}",
                                                 mechanic, levels.size(), rules.mechanicLevels));
}

// Looks at separate blocks, not a sliding window. With keyEvery at 5 and 12 levels it checks 1 to
// 5 and 6 to 10 and leaves 11 and 12 alone, since a short block may still get its key as levels
// are added. keyEvery must be above 0, or the loop would not advance.
void CheckKeys(Curve& curve, const CurveRules& rules) {
    const auto& pts = curve.points;
    for (size_t from = 0; from < pts.size(); from += static_cast<size_t>(rules.keyEvery)) {
        const size_t to = std::min(pts.size(), from + static_cast<size_t>(rules.keyEvery));
        if (to - from < static_cast<size_t>(rules.keyEvery)) break; // a short last block
        if (std::none_of(pts.begin() + static_cast<long>(from), pts.begin() + static_cast<long>(to),
                         [](const CurvePoint& p) { return p.key; }))
            curve.problems.push_back(
                fmt::format("levels {} to {}: no key", pts[from].number, pts[to - 1].number));
    }
}

// The game keys the free hint and skip by level number, so the level that points a stuck player at
// them must be that one; the first tutorials belong to the first two levels.
void CheckTutorials(Curve& curve, const CurveRules& rules) {
    const std::map<int, TutorialKind> want{{rules.swipeLevel, TutorialKind::Swipe},
                                           {rules.swipeTargetLevel, TutorialKind::SwipeTarget},
                                           {rules.freeHelpLevel, TutorialKind::HintSkip}};
    // Both names in the message are looked up with at, which throws for a missing kind, so a new
    // TutorialKind needs an entry here.
    static const std::map<TutorialKind, std::string_view> names{
        {TutorialKind::None, "none"},
        {TutorialKind::Swipe, "swipe"},
        {TutorialKind::SwipeTarget, "swipe-target"},
        {TutorialKind::HintSkip, "hint-skip"}};
    for (const CurvePoint& p : curve.points) {
        // A level that did not parse has no tutorial to compare and is already listed as a
        // problem.
        if (!p.parsed) continue;
        const auto it = want.find(p.number);
        if (it != want.end() && p.tutorial != it->second)
            curve.problems.push_back(
                fmt::format("level {}: its tutorial is {}, the game expects {}", p.number,
                            names.at(p.tutorial), names.at(it->second)));
        // Only the hint-skip tutorial is tied to its level in this direction; a swipe tutorial on
        // some other level is accepted.
        if (it == want.end() && p.tutorial == TutorialKind::HintSkip)
            curve.problems.push_back(
                fmt::format("level {}: a hint-skip tutorial where hint and skip are not free (they "
                            "are on level {})",
                            p.number, rules.freeHelpLevel));
    }
}

// Every level script the game has drives the enemies of some level; one on none is dead weight
// in the build and a behaviour no player meets.
void CheckScripts(Curve& curve) {
    std::set<std::string_view> used;
    for (const CurvePoint& p : curve.points)
        used.insert(p.script);
    for (const LevelScriptSignature& s : LevelScriptSignatures())
        if (!used.contains(s.name))
            curve.problems.push_back(fmt::format("level script {} is on no level", s.name));
}

// Scales a score to the highest one and rounds to the nearest mark: 15 out of 60 at width 30 is
// 7.5, drawn as 8. A top of 0 gives an empty bar, and the clamp keeps a negative count from
// turning into a huge string length.
std::string Bar(double score, double top, int width) {
    const int n = top > 0 ? static_cast<int>(score / top * width + 0.5) : 0;
    return std::string(static_cast<size_t>(std::clamp(n, 0, width)), '#');
}

} // namespace

// Collects into a set, so the names come back sorted and without repeats, which the counting in
// CheckMechanics relies on.
std::vector<std::string> MechanicsOf(const Level& level) {
    std::set<std::string> found;
    for (const PieceType* piece : level.Kinds()) {
        if (Plain(piece->kind)) continue;
        // A button is counted as part of the gate mechanic, so a level with both brings in one
        // idea, not two.
        if (piece->kind == pieces::kButton) {
            found.insert(std::string(pieces::kGate));
        } else if (piece->kind == pieces::kEnemy) {
            for (const pieces::EnemyEntry& enemy : pieces::EnemiesOf(level))
                found.insert(std::string(pieces::EnemyKindName(enemy.kind)) + " robot");
        } else {
            found.insert(std::string(piece->kind));
        }
    }
    return {found.begin(), found.end()};
}

Curve MeasureCurve(const Catalogue& catalogue, const CurveRules& rules) {
    Curve curve;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const CatalogueLevel& entry = catalogue.levels[i];
        CurvePoint p;
        p.number = static_cast<int>(i) + 1;
        p.file = entry.entry.file;
        // A level that does not parse still gets a point, so that position and level number stay
        // in step for the checks that follow.
        if (!entry.level) {
            curve.problems.push_back(fmt::format("level {}: {} does not parse", p.number, p.file));
            curve.points.push_back(std::move(p));
            continue;
        }
        const Level& level = *entry.level;
        p.parsed = true;
        p.name = level.name;
        p.key = !level.CellsOf(pieces::kKey).empty();
        p.note = !level.note.empty();
        p.tutorial = level.tutorial.kind;
        p.mechanics = MechanicsOf(level);
        p.script = level.script;
        // Set before the measuring because it decides two things: whether the timed pieces are
        // taken out of the board, and how the score is worked out.
        p.timed = NeedsTimedProof(level).has_value();
        // Enemies act on their own clock; the route through their board is what the grid can
        // measure, and the score adds the timing on top.
        p.difficulty = Measure(p.timed ? WithoutTimedPieces(level) : level);
        // An unsolved level is reported but stays in the curve with whatever score DifficultyScore
        // gives it.
        if (!p.difficulty.solved)
            curve.problems.push_back(fmt::format("level {}: {}", p.number, p.difficulty.message));
        p.score = DifficultyScore(p.difficulty, p.timed);
        curve.points.push_back(std::move(p));
    }
    // Runs once all scores are known, since a level is compared with those before it and the one
    // after it.
    MarkHardLevels(curve, rules);
    CheckMechanics(curve, rules);
    CheckKeys(curve, rules);
    CheckTutorials(curve, rules);
    if (rules.everyScript) CheckScripts(curve);
    return curve;
}

void PrintCurve(const Curve& curve, std::ostream& out) {
    // The highest score is found first because each bar is drawn relative to it.
    double top = 0;
    for (const CurvePoint& p : curve.points)
        top = std::max(top, p.score);
    out << fmt::format("{:<4} {:<28} {:>5} {:>8} {:>5} {:>6} {:>5}  {:<32} {}\n", "lvl", "file",
                       "moves", "searched", "dead%", "branch", "score", "mechanics", "curve");
    for (const CurvePoint& p : curve.points) {
        const Difficulty& d = p.difficulty;
        std::string mechanics = Join(p.mechanics, " ");
        // The key is added for display only: "box gate +key", or just "key" on a level with no
        // mechanics.
        if (p.key) mechanics += mechanics.empty() ? "key" : " +key";
        // Without a solution there are no figures to show, so dashes fill the columns and the bar
        // gives way to a word.
        if (!d.solved) {
            out << fmt::format("{:<4} {:<28} {:>5} {:>8} {:>5} {:>6} {:>5}  {:<32} {}\n", p.number,
                               p.file, "-", "-", "-", "-", "-", mechanics, "unsolved");
            continue;
        }
        std::string marks;
        if (p.hard) marks += "  hard";
        if (p.breather) marks += "  breather";
        if (p.timed) marks += "  timed";
        out << fmt::format("{:<4} {:<28} {:>5} {:>8} {:>5.1f} {:>6.2f} {:>5.1f}  {:<32} {}{}{}\n",
                           p.number, p.file, d.moves, d.searched, 100 * d.deadShare(),
                           d.branching(), p.score, mechanics, Bar(p.score, top, 30),
                           d.complete ? "" : "  (space larger than measured)", marks);
    }
    for (const std::string& problem : curve.problems)
        out << "problem: " << problem << "\n";
    out << fmt::format("{} levels, {} problems\n", curve.points.size(), curve.problems.size());
}

int CurveCommand(const std::filesystem::path& assets, const std::string& plot, bool strict,
                 std::ostream& out, std::ostream& err) {
    const Catalogue catalogue = LoadCatalogue(assets);
    if (catalogue.listError) {
        err << catalogue.listError->Message() << "\n";
        return 1;
    }
    const Curve curve = MeasureCurve(catalogue);
    PrintCurve(curve, out);
    if (!plot.empty()) {
        // A chart that cannot be drawn fails the command even without strict.
        if (!PlotCurve(curve, plot, err)) return 1;
        out << "plotted into " << plot << "\n";
    }
    // Problems are printed either way, but they change the exit code only under strict.
    return strict && !curve.problems.empty() ? 1 : 0;
}

} // namespace drift::levels_tool
