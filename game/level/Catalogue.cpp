/*
 * Turns the level list into numbered slots, one for each name in it. LoadCatalogue reads the list
 * through the asset layer, ParseLevelList splits it into entries and collects the bad lines, and
 * then the file of each good entry is read and parsed. A list that cannot be used ends in
 * listError with no levels. A failure in one level stays in that level's slot, so the slot index
 * goes on matching the level number.
 */
#include "game/level/Catalogue.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace drift::level {

std::variant<std::vector<ListEntry>, ParseError> ParseLevelList(std::string_view text,
                                                                std::string_view fileName,
                                                                std::vector<ParseError>* badLines) {
    std::vector<ListEntry> out;
    std::set<std::string> seen;
    int lineNumber = 0;
    size_t pos = 0;
    // A newline at the very end leaves pos equal to the size, so it starts no extra line; a last
    // line without a newline sets pos past the size and ends the loop too.
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        size_t lead = 0;
        while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t'))
            ++lead;
        line.remove_prefix(lead);
        if (line.empty() || line.front() == ';') continue;
        // Columns count from 1 in the untrimmed line, so a name after two spaces is reported at
        // column 3.
        const int column = static_cast<int>(lead) + 1;
        // Bad lines kept as entries count towards the cap as well. This error is returned even
        // when badLines is given.
        if (out.size() >= static_cast<size_t>(kMaxListedLevels))
            return ParseError{std::string(fileName), lineNumber, column,
                              "more than " + std::to_string(kMaxListedLevels) + " levels"};
        // The checks form one chain, so a line gets at most one error, and only a name that passed
        // the first two enters `seen`.
        std::optional<ParseError> bad;
        auto fail = [&](std::string what) {
            bad = ParseError{std::string(fileName), lineNumber, column, std::move(what)};
        };
        // Names stay inside the levels folder.
        if (line.find('/') != std::string_view::npos || line.find('\\') != std::string_view::npos ||
            line.front() == '.')
            fail("a level is named by its file name alone, without folders");
        else if (line.find(' ') != std::string_view::npos ||
                 line.find('\t') != std::string_view::npos)
            fail("one level file name per line");
        else if (!seen.insert(std::string(line)).second)
            fail("'" + std::string(line) + "' is listed twice");
        if (bad && !badLines) return *bad;
        if (bad) badLines->push_back(*bad);
        // With badLines the refused line is pushed too; its line number is what LoadCatalogue
        // later matches with the error.
        out.push_back({std::string(line), lineNumber});
    }
    if (out.empty())
        return ParseError{std::string(fileName), 1, 1, "the level list names no level"};
    return out;
}

// Every kind of failure becomes the same empty result. LoadCatalogue reads the list itself without
// this helper because it puts the reason into its message.
std::optional<std::string> ReadText(const std::filesystem::path& path, std::size_t maxBytes) {
    Files::ReadResult r = Files::ReadAsset(path, maxBytes);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

Catalogue LoadCatalogue(const std::filesystem::path& assets) {
    Catalogue c;
    c.assets = assets;
    const std::filesystem::path listPath = LevelListPath(assets);
    const std::string listName = listPath.generic_string();
    const Files::ReadResult text = Files::ReadAsset(listPath, kMaxListBytes);
    if (!text.ok()) {
        c.listError =
            ParseError{listName, 1, 1, "cannot read the level list (" + text.Reason() + ")"};
        return c;
    }
    // A bad line costs its own level only: the slot stays, so later levels keep their numbers.
    std::vector<ParseError> badLines;
    auto parsed = ParseLevelList(text.bytes, listName, &badLines);
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        c.listError = *e;
        return c;
    }
    for (const ListEntry& entry : std::get<std::vector<ListEntry>>(parsed)) {
        CatalogueLevel level;
        level.entry = entry;
        level.path = listPath.parent_path() / entry.file;
        const std::string name = level.path.generic_string();
        auto bad = std::find_if(badLines.begin(), badLines.end(),
                                [&](const ParseError& e) { return e.line == entry.line; });
        // The path is cleared and no file is read, since the name itself was refused.
        if (bad != badLines.end()) {
            Log::Error("{}; that level is left out", bad->Message());
            level.error = *bad;
            level.path.clear();
        } else if (const auto levelText = ReadText(level.path, kMaxLevelBytes)) {
            auto result = Parse(*levelText, name);
            if (auto* l = std::get_if<Level>(&result))
                level.level = std::move(*l);
            else
                level.error = std::get<ParseError>(result);
        } else {
            // There is no level text to point into, so the error points at the line of the list.
            level.error = ParseError{listName, entry.line, 1, "cannot read '" + name + "'"};
        }
        c.levels.push_back(std::move(level));
    }
    return c;
}

} // namespace drift::level
