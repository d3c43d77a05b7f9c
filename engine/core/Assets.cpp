/*
 * Reads asset files and answers lookups through one replaceable source, the folder "assets" by
 * default. A single mutex guards the source and two lookup tables, and is released while the
 * source does its work. Changing the root or the source clears both tables, since their answers
 * came from the old one.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace drift {

std::optional<std::string> FolderAssetSource::Read(const std::string& relative, size_t limit) {
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    while (bytes.size() < limit) {
        // The last piece is cut to the limit: a limit of 20000 reads 16384 bytes, then 3616.
        const size_t want = std::min(sizeof chunk, limit - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    // Reaching the end of the file also stops the stream but is not an error; only a real read
    // failure discards the bytes.
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool FolderAssetSource::Exists(const std::string& relative) {
    std::error_code ec;
    // With the error code argument, a path that cannot be examined answers false instead of
    // throwing.
    return std::filesystem::is_regular_file(root_ / relative, ec);
}

} // namespace drift

namespace drift::Assets {

namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path root = "assets";
    std::shared_ptr<AssetSource> source = std::make_shared<FolderAssetSource>("assets");
    std::unordered_map<std::string, bool> exists;
    std::unordered_map<std::string, std::string> images;
};

State& S() {
    static State s;
    return s;
}

} // namespace

void SetRoot(std::filesystem::path root) {
    // Built before the root is moved from below.
    auto source = std::make_shared<FolderAssetSource>(root);
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.source = std::move(source);
    s.exists.clear();
    s.images.clear();
}

const std::filesystem::path& Root() {
    return S().root;
}

std::filesystem::path Path(const std::string& relative) {
    return S().root / relative;
}

void SetSource(std::shared_ptr<AssetSource> source) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.source = source ? std::move(source) : std::make_shared<FolderAssetSource>(s.root);
    s.exists.clear();
    s.images.clear();
}

std::shared_ptr<AssetSource> Source() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The returned copy keeps the source alive for a caller still reading while another thread
    // replaces it.
    return s.source;
}

std::optional<std::string> Read(const std::string& relative, size_t limit) {
    return Source()->Read(relative, limit);
}

bool Exists(const std::string& relative) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (auto it = s.exists.find(relative); it != s.exists.end()) return it->second;
    auto source = s.source;
    lock.unlock();
    bool found = source->Exists(relative);
    lock.lock();
    // Another thread may have stored an answer while the lock was released; emplace then keeps
    // that one. Misses are remembered as well.
    return s.exists.emplace(relative, found).first->second;
}

std::string ResolveImage(const std::string& name) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        // This lock must end with its block, because Exists takes the same mutex, which is not
        // recursive.
        if (auto it = s.images.find(name); it != s.images.end()) return it->second;
    }
    std::string file;
    if (std::filesystem::path(name).has_extension() && Exists(name)) file = name;
    // "star" tries "star.svg", then "star.png". A name with an extension that does not exist gets
    // here too.
    for (const char* ext : {".svg", ".png"})
        if (file.empty() && Exists(name + ext)) file = name + ext;
    std::lock_guard lock(s.mutex);
    return s.images.emplace(name, std::move(file)).first->second;
}

} // namespace drift::Assets
