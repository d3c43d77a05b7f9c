/*
 * Converts the hint table between text and HintTable. Parsing goes line by line and then field by
 * field, storing a line only once its level number has been read, and it stops at the first blank
 * line. Lookup goes by a line's place in the table, so the order of the lines matters and the
 * written level number does not.
 */
#include "game/level/HintTable.h"

#include <algorithm>
#include <charconv>

namespace drift::level {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Level 1 is lines[0]; zero, negative numbers and levels past the end give null. The pointer
// refers into `lines`, so changing the table can invalidate it.
const HintLine* HintTable::ForLevel(int level) const {
    if (level < 1 || level > static_cast<int>(lines.size())) return nullptr;
    return &lines[static_cast<size_t>(level - 1)];
}

std::optional<ParseError> ParseHintTable(std::string_view text, std::string_view fileName,
                                         HintTable& out) {
    // Clearing first means that after a failure `out` holds only lines of this text, none from an
    // earlier table.
    out.lines.clear();
    if (text.size() > kMaxHintTableBytes)
        return ParseError{std::string(fileName), 1, 1,
                          "the table is larger than " + std::to_string(kMaxHintTableBytes) +
                              " bytes"};
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNumber;
        // An empty line passes this test as well. It comes before the cap, so a newline after the
        // last allowed line is no error.
        if (std::all_of(line.begin(), line.end(), IsSpace)) break;
        if (lineNumber > kMaxHintLines)
            return ParseError{std::string(fileName), lineNumber, 1,
                              "more than " + std::to_string(kMaxHintLines) + " hint lines"};

        HintLine hint;
        hint.line = lineNumber;
        size_t fieldStart = 0;
        bool first = true;
        while (fieldStart <= line.size()) {
            size_t end = line.find(' ', fieldStart);
            if (end == std::string_view::npos) end = line.size();
            const std::string_view field = line.substr(fieldStart, end - fieldStart);
            if (first) {
                // The level number may carry white space around it (a lone "3\r" is level 3).
                size_t a = 0, b = field.size();
                // A line that begins with a space has an empty first field, so " 3 6" is refused
                // for lack of a level number.
                while (a < b && IsSpace(field[a]))
                    ++a;
                while (b > a && IsSpace(field[b - 1]))
                    --b;
                const char* begin = field.data() + a;
                const char* stop = field.data() + b;
                // from_chars takes a minus sign but no plus, so one plus is stepped over here.
                if (begin != stop && *begin == '+') ++begin;
                auto [ptr, ec] = std::from_chars(begin, stop, hint.levelID);
                if (a == b || ec != std::errc() || ptr != stop)
                    return ParseError{std::string(fileName), lineNumber,
                                      static_cast<int>(fieldStart) + 1,
                                      "a hint line starts with its level number"};
                first = false;
            } else if (field.size() == 1) {
                // Only one-character fields can be moves: "66" is skipped whole, and so is a last
                // "6" with a carriage return attached.
                if (auto d = FromKeypadDigit(field[0])) hint.directionList.push_back(*d);
            }
            fieldStart = end + 1;
        }
        out.lines.push_back(std::move(hint));
        if (nl == text.size()) break;
    }
    return std::nullopt;
}

// Level 3 with right, down, down, left becomes "3 6 2 2 4". The source line number is not written,
// since parsing counts it anew.
std::string FormatHintTable(const HintTable& table) {
    std::string out;
    for (const HintLine& h : table.lines) {
        out += std::to_string(h.levelID);
        for (Direction d : h.directionList) {
            out += ' ';
            out += KeypadDigit(d);
        }
        out += '\n';
    }
    return out;
}

} // namespace drift::level
