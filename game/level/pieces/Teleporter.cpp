// Line teleporters: "teleport: a <-> b" declares two rows of cells, every 'a' on the grid one
// cell of the first row and every 'b' one of the second (game/level/pieces/Vent.h).
#include "game/level/Pieces.h"
#include "game/level/pieces/Vent.h"

#include <algorithm>

namespace drift::level::pieces {

namespace {

bool IsLetter(std::string_view s) {
    return s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

std::optional<ParseError> ReadTeleport(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    if (t.size() != 3 || t[1].text != "<->")
        return line.Fail(t[0].column,
                         "expected 'teleport: a <-> b' (the two rows always lead to each other)");
    for (const Token& row : {t[0], t[2]})
        if (!IsLetter(row.text)) return line.Fail(row.column, "teleporter rows are letters");
    const std::vector<Label>& labels = line.level().labels;
    const int pair = static_cast<int>(std::count_if(
                         labels.begin(), labels.end(),
                         [](const Label& l) { return l.piece->kind == kTeleporter; })) /
                     2;
    int first = 0, second = 0;
    if (auto e = line.Declare(t[0], 2 * pair, false, &first)) return e;
    if (auto e = line.Declare(t[2], 2 * pair + 1, false, &second)) return e;
    line.level().labels[static_cast<size_t>(first)].link = second;
    line.level().labels[static_cast<size_t>(second)].link = first;
    return std::nullopt;
}

} // namespace

void RegisterTeleporter(PieceRegistry& registry) {
    registry.Add({.kind = kTeleporter,
                  .layer = Layer::Ground,
                  .keys = {{"teleport", ReadTeleport}},
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      // With vents in the level, the vents' rule covers the rows as well.
                      if (!setup.level.CellsOf(kVent).empty()) return nullptr;
                      return MakeTeleportRule(setup);
                  }});
}

} // namespace drift::level::pieces
