#pragma once
// The catalogue's difficulty curve: every listed level measured (game/level/Difficulty.h), the
// mechanics each one uses, and the rules a good order keeps. `drift-levels curve` prints it and
// draws it (--plot FILE.png).
#include "game/level/Catalogue.h"
#include "game/level/Difficulty.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace drift::levels_tool {

// A level of the curve.
struct CurvePoint {
    int number = 0; // in the list, from 1
    std::string file;
    std::string name;
    bool parsed = false;
    bool timed = false; // needs a timed proof: measured on its board without the timed pieces
    std::string script; // the level script that drives its enemies, if any
    bool key = false;
    bool note = false;
    drift::level::TutorialKind tutorial = drift::level::TutorialKind::None;
    std::vector<std::string> mechanics; // sorted, without the plain pieces (walls, targets, ...)
    drift::level::Difficulty difficulty;
    double score = 0;      // DifficultyScore
    bool hard = false;     // well above the levels just before it
    bool breather = false; // the level after a hard one, well below it
};

struct CurveRules {
    // A level is hard when its score is at least `hardRatio` times the median of the `window`
    // levels before it (and at least `hardFloor`); the level after it is a breather when its
    // score is at most `breatherRatio` times the hard one's. The median, so that the easy first
    // level of a new mechanic does not make the next one look hard.
    int window = 5;
    double hardRatio = 1.35;
    double hardFloor = 12.0;
    double breatherRatio = 0.8;
    int mechanicLevels = 5; // every mechanic on at least this many levels
    int keyEvery = 5;       // a key in every block of this many levels
    // The levels whose tutorials the game shows by number: the first swipe, the first swipe and
    // target, and the hint and skip that are free in that level only.
    int swipeLevel = 1, swipeTargetLevel = 2, freeHelpLevel = 9;
    bool everyScript = true; // every level script of the game drives the enemies of some level
};

struct Curve {
    std::vector<CurvePoint> points;
    // What the order breaks of the rules, one sentence each, "level N: ..." where it has a place.
    std::vector<std::string> problems;
};

// The mechanics a level uses: its kinds of pieces less the plain ones, a button under its gate,
// an enemy by its kind ("spike robot", "gun robot").
std::vector<std::string> MechanicsOf(const drift::level::Level& level);

Curve MeasureCurve(const drift::level::Catalogue& catalogue, const CurveRules& rules = {});

// The table, a bar per level and the problems.
void PrintCurve(const Curve& curve, std::ostream& out);

// Draws the curve into a PNG (SDL2's software renderer and SDL_ttf); false with the reason on
// err.
bool PlotCurve(const Curve& curve, const std::filesystem::path& png, std::ostream& err);

// drift-levels curve [--plot FILE.png] [--strict]: 0 unless the catalogue cannot be read or, with
// strict, the order breaks a rule.
int CurveCommand(const std::filesystem::path& assets, const std::string& plot, bool strict,
                 std::ostream& out, std::ostream& err);

} // namespace drift::levels_tool
