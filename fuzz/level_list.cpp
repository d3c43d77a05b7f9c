// The level list: strict and lenient reading agree, and no accepted name leaves the levels
// folder.
#include "FuzzCommon.h"
#include "game/level/Catalogue.h"

#include <algorithm>

using namespace drift::level;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const auto strict = ParseLevelList(text, "levels.txt");
    std::vector<ParseError> bad;
    const auto lenient = ParseLevelList(text, "levels.txt", &bad);
    if (const auto* list = std::get_if<std::vector<ListEntry>>(&strict)) {
        // A list without a bad line reads the same either way.
        FUZZ_REQUIRE(bad.empty());
        FUZZ_REQUIRE(std::get<std::vector<ListEntry>>(lenient).size() == list->size());
    }
    if (const auto* list = std::get_if<std::vector<ListEntry>>(&lenient)) {
        FUZZ_REQUIRE(list->size() <= static_cast<std::size_t>(kMaxListedLevels));
        for (const ListEntry& e : *list) {
            const bool isBad = std::any_of(bad.begin(), bad.end(),
                                           [&](const ParseError& b) { return b.line == e.line; });
            if (isBad) continue;
            FUZZ_REQUIRE(!e.file.empty() && e.file.front() != '.');
            FUZZ_REQUIRE(e.file.find('/') == std::string::npos);
            FUZZ_REQUIRE(e.file.find('\\') == std::string::npos);
        }
    }
    return 0;
}
