/*
 * A queue of whole-file writes served by one background thread that starts with the first write.
 * Callers add jobs under the mutex; Run takes them from the front and releases the mutex while a
 * job's writer works, so queueing does not wait for the disk. Failed jobs are set aside until
 * Drain() queues them again.
 */
#include "engine/core/FilesWriter.h"

#include "engine/core/Files.h"

#include <vector>

namespace drift::Files {

Writer::~Writer() {
    Drain();
    {
        // Set under the mutex so the thread cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

Writer& Writer::Main() {
    static Writer writer;
    return writer;
}

void Writer::Write(const std::filesystem::path& path, std::string bytes, WriteFn writer) {
    if (!writer)
        writer = [](const std::filesystem::path& p, const std::string& b) {
            return WriteAtomic(p, b);
        };
    std::lock_guard lock(mutex_);
    ++stats_.queued;
    auto known = expected_.find(path);
    if (known != expected_.end() && known->second == bytes) {
        ++stats_.skipped;
        return;
    }
    expected_[path] = bytes;
    failed_.erase(path); // the newer content replaces what could not be written
    // Only the last job may be replaced. Saves A1, A2 leave one job, but A1, B1, A2 stay three,
    // since putting A2 in A1's place would write it before B1. A running job has already left the
    // queue and cannot be changed.
    if (!queue_.empty() && queue_.back().path == path) {
        queue_.back().bytes = std::move(bytes);
        queue_.back().writer = std::move(writer);
        ++stats_.coalesced;
    } else {
        queue_.push_back({path, std::move(bytes), std::move(writer)});
    }
    if (!thread_.joinable()) thread_ = std::thread(&Writer::Run, this);
    wake_.notify_one();
}

void Writer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Stopping alone does not end the loop; jobs still queued are run first.
        if (queue_.empty()) break; // stopping, and nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        RunJob(job, lock);
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

bool Writer::RunJob(Job& job, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    const bool ok = job.writer(job.path, job.bytes);
    lock.lock();
    if (ok) {
        ++stats_.written;
        return true;
    }
    ++stats_.failed;
    // The file still has its old content; a later write of these bytes must not be skipped.
    auto known = expected_.find(job.path);
    // If newer bytes were queued meanwhile, the entry describes those and has to stay.
    if (known != expected_.end() && known->second == job.bytes) expected_.erase(known);
    bool newerQueued = false;
    for (const Job& waiting : queue_)
        newerQueued = newerQueued || waiting.path == job.path;
    // A newer job for the same file makes this content stale, and retrying it later would
    // overwrite the newer one.
    if (!newerQueued) failed_[job.path] = std::move(job);
    return false;
}

bool Writer::Drain() {
    std::unique_lock lock(mutex_);
    // busy_ is needed because the queue is already empty while its last job is still being
    // written.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    if (failed_.empty()) return true;
    std::vector<Job> retry;
    for (auto& [path, job] : failed_)
        retry.push_back(std::move(job));
    failed_.clear();
    for (Job& job : retry) {
        // The failure erased this entry, so it is restored for the content now queued again.
        expected_[job.path] = job.bytes;
        queue_.push_back(std::move(job));
    }
    if (!thread_.joinable()) thread_ = std::thread(&Writer::Run, this);
    wake_.notify_one();
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    return failed_.empty();
}

void Writer::Forget(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    expected_.erase(path);
}

void Writer::ForgetAll() {
    std::lock_guard lock(mutex_);
    expected_.clear();
}

Writer::Stats Writer::stats() {
    std::lock_guard lock(mutex_);
    return stats_;
}

} // namespace drift::Files
