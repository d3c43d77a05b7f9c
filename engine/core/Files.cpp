/*
 * Atomic file writes, size-capped reads and the choice of the data folder, built directly on POSIX
 * calls. A write goes to a temporary file that is renamed over the target only once its bytes are
 * synced and closed, so readers see the old content or the new. Reads come back as a status plus
 * bytes, and asset reads go through the asset source when the path lies under the assets root. The
 * data folder is shared state behind a mutex, chosen and created lazily.
 */
#include "engine/core/Files.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

namespace drift::Files {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Closes on every path out, so an early return never leaks a descriptor.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor twice, the second time perhaps hitting a number
    // already reused elsewhere.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Hands the descriptor to the caller; the destructor then sees -1 and does nothing.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// One write call may accept only part of the data. If 4 of 10 bytes are taken, p moves on by 4 and
// the loop retries with left at 6. Empty content succeeds without a call. On failure errno is left
// for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A relative XDG_DATA_HOME is ignored, since the folder would then depend on the working
// directory. That directory is used only when HOME is unset or empty too.
fs::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "drift";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "drift";
    return fs::current_path() / "drift-data";
}

// chosen and created are separate because a folder can be set long before it is made, and a failed
// creation has to be tried again.
struct DataFolderState {
    std::mutex mutex;
    fs::path folder;
    bool chosen = false;
    bool created = false;
};

DataFolderState& Data() {
    static DataFolderState state;
    return state;
}

} // namespace

bool WriteAtomic(const fs::path& path, std::string_view bytes, std::string* reason) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // pid and counter keep two writers (threads or processes) off each other's temporary file.
    const fs::path temp =
        folder / fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), counter++);

    // The error number is passed by value because unlink may overwrite errno before the message is
    // built. removeTemp is false only for a failed create, when there is no temporary file of this
    // call's own to delete.
    auto fail = [&](const char* step, int err, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        const std::string why = fmt::format("{} failed: {}", step, ErrnoText(err));
        Log::Error("Could not write {}: {}", path.string(), why);
        if (reason) *reason = why;
        return false;
    };

    // O_EXCL refuses a name that already exists, so a leftover temporary file is never written
    // into.
    Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.fd < 0) return fail("create", errno, false);
    if (!WriteAll(file.fd, bytes)) return fail("write", errno, true);
    if (!FsyncRetry(file.fd)) return fail("fsync", errno, true);
    // Closed by hand because a close can report a late write error, which the destructor would
    // drop. Release comes first so that the descriptor is not closed a second time, even when this
    // close fails.
    if (::close(file.Release()) != 0) return fail("close", errno, true);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);

    // The new content is in place; syncing the folder makes the rename itself survive power loss.
    // A failure here cannot bring the old file back, so it is reported but the write stands.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL is let through because some file systems do not support fsync on a folder.
    if (dir.fd < 0 || (!FsyncRetry(dir.fd) && errno != EINVAL)) {
        Log::Warn("Wrote {} but could not sync its folder: {}", path.string(), ErrnoText(errno));
    }
    return true;
}

std::string ReadResult::Reason() const {
    switch (status) {
    case ReadStatus::Ok:
        return "read";
    case ReadStatus::Missing:
        return "missing";
    case ReadStatus::TooLarge:
        return "too large";
    case ReadStatus::Unavailable:
        break;
    }
    return ErrnoText(error);
}

// The size is checked twice: from fstat before anything is read, and again on each chunk. A result
// starts as Missing, so the early return for an absent file needs no status set.
ReadResult ReadFile(const fs::path& path, std::size_t maxBytes) {
    ReadResult result;
    // Drops what was read so far, so a failed read never passes on partial content.
    auto unavailable = [&](int err) {
        result.status = ReadStatus::Unavailable;
        result.error = err;
        result.bytes.clear();
        return std::move(result);
    };
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        // Only "no such file" means there is nothing; anything else may pass.
        if (errno == ENOENT || errno == ENOTDIR) return result;
        return unavailable(errno);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return unavailable(errno);
    // Folders, pipes and devices have no meaningful size to hold against the cap, so they all
    // answer EISDIR.
    if (!S_ISREG(st.st_mode)) return unavailable(EISDIR);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }

    std::string& out = result.bytes;
    // The size was checked against the cap above, so this reserves no more than maxBytes.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unavailable(errno);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.clear();
            result.status = ReadStatus::TooLarge;
            return result;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> Read(const fs::path& path, std::size_t maxBytes) {
    ReadResult r = ReadFile(path, maxBytes);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

namespace {

// The path relative to the assets root, or nothing when it lies elsewhere.
std::optional<std::string> UnderAssets(const fs::path& path) {
    // The comparison is on the text of the paths and follows no links. With a root of "assets",
    // "assets/levels/1" gives "levels/1", while "other/1" gives "../other/1" and is turned down by
    // its first part. The result is empty when the two cannot be related, as with one absolute and
    // one relative path.
    const fs::path relative = path.lexically_relative(Assets::Root());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return std::nullopt;
    return relative.generic_string();
}

} // namespace

ReadResult ReadAsset(const fs::path& path, std::size_t maxBytes) {
    const std::optional<std::string> asset = UnderAssets(path);
    if (!asset) return ReadFile(path, maxBytes);
    ReadResult result;
    // Asking for one byte more than the cap makes an oversized file visible: with a cap of 100, a
    // result of 101 bytes is TooLarge. SIZE_MAX is passed unchanged because adding one would wrap
    // to 0.
    std::optional<std::string> bytes =
        Assets::Source()->Read(*asset, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1);
    if (!bytes) return result; // Missing
    if (bytes->size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.bytes = std::move(*bytes);
    return result;
}

bool AssetExists(const fs::path& path) {
    if (const std::optional<std::string> asset = UnderAssets(path)) return Assets::Exists(*asset);
    // A cap of 0 answers from the size alone for any non-empty file.
    const ReadStatus s = ReadFile(path, 0).status;
    // An empty file is Ok under the cap of 0 and a 5-byte file is TooLarge, so both count as
    // existing. Unavailable counts as absent.
    return s == ReadStatus::Ok || s == ReadStatus::TooLarge;
}

// Tries the numbers from 1 up and takes the first free name, so earlier copies are kept.
fs::path KeepAside(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = path;
        aside += fmt::format(".corrupt-{}", n);
        // rename would silently replace an existing file. symlink_status looks at the link itself,
        // so a dangling link also counts as taken.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error("Could not move {} aside: {}", path.string(), ec.message());
            return {};
        }
        return aside;
    }
    Log::Error("Could not move {} aside: too many kept copies", path.string());
    return {};
}

const fs::path& DataFolder() {
    DataFolderState& state = Data();
    std::lock_guard lock(state.mutex);
    if (!state.chosen) {
        state.folder = DefaultDataFolder();
        state.chosen = true;
    }
    // created stays false after a failure, so the next call tries again; the path is returned
    // either way.
    if (!state.created) {
        std::error_code ec;
        fs::create_directories(state.folder, ec);
        if (ec)
            Log::Error("Could not create the data folder {}: {}", state.folder.string(), ec.message());
        else
            state.created = true;
    }
    return state.folder;
}

// Only records the path. Clearing created makes the next DataFolder() call create the new folder.
void SetDataFolder(fs::path folder) {
    DataFolderState& state = Data();
    std::lock_guard lock(state.mutex);
    state.folder = std::move(folder);
    state.chosen = true;
    state.created = false;
}

} // namespace drift::Files
