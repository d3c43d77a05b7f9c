// Pressure buttons: "button: a -> G" declares the button 'a' that works the gate 'G' declared
// above it (game/level/pieces/Gate.h). The gate's rule covers its buttons.
#include "game/level/Pieces.h"
#include "game/level/pieces/Gate.h"

namespace drift::level::pieces {

namespace {

std::optional<ParseError> ReadButton(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    if (t.size() != 3 || t[1].text != "->")
        return line.Fail(t[0].column, "expected 'button: a -> G'");
    const Level& level = line.level();
    const int gate = t[2].text.size() == 1 ? level.LabelOf(t[2].text[0]) : -1;
    if (gate < 0 || level.labels[static_cast<size_t>(gate)].piece->kind != kGate)
        return line.Fail(t[2].column, "'" + std::string(t[2].text) +
                                          "' is not a gate declared above (write 'gate: " +
                                          std::string(t[2].text) + "' first)");
    int button = 0;
    if (auto e = line.Declare(t[0], 0, true, &button)) return e;
    line.level().labels[static_cast<size_t>(button)].link = gate;
    return std::nullopt;
}

} // namespace

void RegisterButton(PieceRegistry& registry) {
    registry.Add({.kind = kButton, .layer = Layer::OnFloor, .keys = {{"button", ReadButton}}});
}

} // namespace drift::level::pieces
