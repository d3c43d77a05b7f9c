#pragma once
// Saves off the frame. One background thread writes whole files atomically (Files::WriteAtomic
// or a writer of the caller's), one at a time and in the order they were asked for, so of two
// files that change together the one written last stays last.
//
// A write of bytes the file already has (or is about to get from an earlier queued write) is
// skipped. A write for the same file as the last queued one that has not started replaces it,
// so a burst of saves costs one write and the order of different files is kept.
//
// Drain() waits until the queue is empty; the game drains when it is paused and at exit, and
// the destructor drains too. A write that fails is logged by its writer and tried once more
// by the next Drain(); until then the file keeps its old content.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace drift::Files {

class Writer {
public:
    using WriteFn = std::function<bool(const std::filesystem::path&, const std::string&)>;

    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The game's writer.
    static Writer& Main();

    // Queues the whole content of a file. With no writer, Files::WriteAtomic.
    void Write(const std::filesystem::path& path, std::string bytes, WriteFn writer = {});
    // Blocks until every queued write has run; failed writes are tried once more. True when the
    // last write of every file succeeded.
    bool Drain();
    // Forgets what files were last given, so the next write of the same bytes is not skipped
    // (after a file was changed by someone else, e.g. moved aside).
    void Forget(const std::filesystem::path& path);
    void ForgetAll();

    struct Stats {
        long queued = 0;    // writes asked for
        long skipped = 0;   // same bytes as the file has or will have
        long coalesced = 0; // replaced by a later write before they ran
        long written = 0;   // writes that ran and succeeded
        long failed = 0;    // writes that ran and failed
    };
    Stats stats();

private:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        WriteFn writer;
    };
    void Run();
    bool RunJob(Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool busy_ = false; // a job is being written
    bool stop_ = false;
    std::thread thread_;
    // The content each file has, or will have once the queue is through; absent when unknown.
    std::map<std::filesystem::path, std::string> expected_;
    // Writes that failed, to be tried again by Drain().
    std::map<std::filesystem::path, Job> failed_;
    Stats stats_;
};

} // namespace drift::Files
