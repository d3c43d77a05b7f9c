#pragma once
// The catalogue commands of drift-levels: curve, generate and order. They add themselves to the
// tool's command line, so its Main names each of them once.
#include "tools/levels/Generator.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace drift::levels_tool {

// Puts the levels in the order of `list` (a level list, as levels.txt is written), moving each
// hint line with its level and renumbering it, then writes the hints of levels the list adds
// (as `hints` does). The hint table is written before the list; if the list cannot be written
// the old table is put back.
int OrderCommand(const std::filesystem::path& assets, const std::filesystem::path& list,
                 std::ostream& out, std::ostream& err);

class CatalogueCommands {
public:
    // `assets` is read when a command runs, after the command line is parsed.
    CatalogueCommands(CLI::App& app, std::string& assets);
    // The exit code of the command given, if it is one of these.
    std::optional<int> Run(std::ostream& out, std::ostream& err) const;

private:
    std::string& assets_;
    CLI::App* curve_ = nullptr;
    CLI::App* generate_ = nullptr;
    CLI::App* order_ = nullptr;
    std::string plot_;
    bool strict_ = false;
    GenerateOptions generate_options_;
    std::string size_ = "7x9", pieces_ = "target=2", moves_ = "4-10", dead_ = "0-1";
    std::string out_file_;
    bool force_ = false;
    std::string list_;
};

} // namespace drift::levels_tool
