#include "engine/core/Assets.h"

namespace drift::Assets {

namespace {
std::filesystem::path& RootRef() {
    static std::filesystem::path root = "assets";
    return root;
}
} // namespace

void SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }
const std::filesystem::path& Root() { return RootRef(); }
std::filesystem::path Path(const std::string& relative) { return RootRef() / relative; }

} // namespace drift::Assets
