#include "game/level/Catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

namespace drift::level {

std::variant<std::vector<ListEntry>, ParseError> ParseLevelList(std::string_view text,
                                                                std::string_view fileName) {
    std::vector<ListEntry> out;
    std::set<std::string> seen;
    int lineNumber = 0;
    size_t pos = 0;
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
        const int column = static_cast<int>(lead) + 1;
        auto fail = [&](std::string what) {
            return ParseError{std::string(fileName), lineNumber, column, std::move(what)};
        };
        // Names stay inside the levels folder.
        if (line.find('/') != std::string_view::npos || line.find('\\') != std::string_view::npos ||
            line.front() == '.')
            return fail("a level is named by its file name alone, without folders");
        if (line.find(' ') != std::string_view::npos || line.find('\t') != std::string_view::npos)
            return fail("one level file name per line");
        if (!seen.insert(std::string(line)).second)
            return fail("'" + std::string(line) + "' is listed twice");
        out.push_back({std::string(line), lineNumber});
    }
    if (out.empty())
        return ParseError{std::string(fileName), 1, 1, "the level list names no level"};
    return out;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

Catalogue LoadCatalogue(const std::filesystem::path& assets) {
    Catalogue c;
    c.assets = assets;
    const std::filesystem::path listPath = LevelListPath(assets);
    const std::string listName = listPath.generic_string();
    const auto text = ReadText(listPath);
    if (!text) {
        c.listError = ParseError{listName, 1, 1, "cannot read the level list"};
        return c;
    }
    auto parsed = ParseLevelList(*text, listName);
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        c.listError = *e;
        return c;
    }
    for (const ListEntry& entry : std::get<std::vector<ListEntry>>(parsed)) {
        CatalogueLevel level;
        level.entry = entry;
        level.path = listPath.parent_path() / entry.file;
        const std::string name = level.path.generic_string();
        if (const auto levelText = ReadText(level.path)) {
            auto result = Parse(*levelText, name);
            if (auto* l = std::get_if<Level>(&result))
                level.level = std::move(*l);
            else
                level.error = std::get<ParseError>(result);
        } else {
            level.error = ParseError{listName, entry.line, 1, "cannot read '" + name + "'"};
        }
        c.levels.push_back(std::move(level));
    }
    return c;
}

} // namespace drift::level
