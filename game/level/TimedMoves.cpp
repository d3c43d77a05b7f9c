/*
 * Turns the tokens of a timed solution into moves, and moves back into text or bare directions.
 * Parsing stops at the first bad token and returns its column, so a caller gets the whole list or
 * an error.
 */
#include "game/level/TimedMoves.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace drift::level {

std::variant<std::vector<TimedMove>, TimedMovesError>
ParseTimedMoves(const std::vector<Token>& tokens) {
    std::vector<TimedMove> moves;
    for (const Token& t : tokens) {
        const std::string_view s = t.text;
        // The length is tested first so that s[1] and the number after '@' exist; '6@' fails here.
        const auto direction = s.size() >= 3 && s[1] == '@' ? FromKeypadDigit(s[0]) : std::nullopt;
        if (!direction)
            return TimedMovesError{t.column, "a timed move is a keypad digit (8 up, 2 down, 4 "
                                             "left, 6 right), '@' and the time: '6@1.04'"};
        float time = 0;
        const std::string_view number = s.substr(2);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), time);
        // from_chars stops quietly at the first character it cannot use, so '1.0x' is caught by
        // comparing end. It also accepts 'inf' and 'nan', which isfinite turns away.
        if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(time) ||
            time < 0)
            return TimedMovesError{t.column + 2, "the time of a move is seconds, 0 or more"};
        // Equal times are refused as well: '6@1 4@1' fails at the second move.
        if (!moves.empty() && !(time > moves.back().time))
            return TimedMovesError{t.column + 2, "the moves' times must grow"};
        moves.push_back({*direction, time});
    }
    return moves;
}

std::string FormatTimedMoves(const std::vector<TimedMove>& moves) {
    std::string out;
    for (const TimedMove& m : moves) {
        if (!out.empty()) out += ' ';
        char field[32];
        // Rounds to two decimals, so 1.044 is written as 1.04.
        std::snprintf(field, sizeof field, "%c@%.2f", KeypadDigit(m.direction),
                      static_cast<double>(m.time));
        out += field;
    }
    return out;
}

std::vector<Direction> DirectionsOf(const std::vector<TimedMove>& moves) {
    std::vector<Direction> out;
    out.reserve(moves.size());
    for (const TimedMove& m : moves)
        out.push_back(m.direction);
    return out;
}

} // namespace drift::level
