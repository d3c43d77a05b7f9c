#pragma once
// The game's read-only assets (art, sounds, levels, tables), reached through one source: a folder
// on the desktop, the app package on Android (the SDL front end installs a source that reads
// through SDL, which opens files inside the package there). Lookups are remembered, so a name
// asked for every frame costs a hash lookup, never a file-system call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace drift {

// Where the bytes of the assets come from. Implementations must allow calls from any thread.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The file (its first `limit` bytes at most), or nothing when it is missing or unreadable.
    virtual std::optional<std::string> Read(const std::string& relative, size_t limit) = 0;
    virtual bool Exists(const std::string& relative) = 0;
};

// Plain files under a folder.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> Read(const std::string& relative, size_t limit) override;
    bool Exists(const std::string& relative) override;

private:
    std::filesystem::path root_;
};

} // namespace drift

namespace drift::Assets {

// Points the assets at a folder (a FolderAssetSource on it) and forgets every lookup made so far.
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();
// A path under the root, e.g. Path("levels/levels.txt"), for code that opens files itself.
std::filesystem::path Path(const std::string& relative);

// Replaces the source (the root stays for Path()); forgets every lookup made so far.
void SetSource(std::shared_ptr<AssetSource> source);
std::shared_ptr<AssetSource> Source();

std::optional<std::string> Read(const std::string& relative, size_t limit = SIZE_MAX);
// Whether the asset exists; asked of the source once per name.
bool Exists(const std::string& relative);
// The file behind an image's asset name: the name itself when it has an extension and exists,
// otherwise the name with ".svg", then ".png", added. Empty when there is none. Resolved once
// per name.
std::string ResolveImage(const std::string& name);

} // namespace drift::Assets
