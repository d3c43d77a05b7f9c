#pragma once
// Where the game's read-only assets live (art, sounds, levels, tables). The app points it at the
// build's assets folder; tests and tools may point it elsewhere.
#include <filesystem>
#include <string>

namespace drift::Assets {

void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();
// A path under the root, e.g. Path("levels/levels.txt").
std::filesystem::path Path(const std::string& relative);

} // namespace drift::Assets
