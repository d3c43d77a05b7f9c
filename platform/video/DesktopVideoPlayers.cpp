// The desktop's video players. A source is a local file ("file:///path", read from the disk
// within the size limit) or an http(s) address (downloaded through the HTTP client, with its
// address checks, time and size limits). FFmpeg decodes it on a worker thread of the player's
// own (VideoDecoder: H.264 in MP4 only), which paces the frames in real time and hands each one
// to the main thread through the mailbox; there it goes into the player's live picture. A frame
// the main thread has not taken yet is never piled on: the worker drops the next one instead.
// Sound is never decoded; the video loops at its end.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Pictures.h"
#include "platform/DesktopServices.h"
#include "platform/http/UrlPolicy.h"
#include "platform/video/VideoDecoder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace drift::platform {

namespace {

constexpr std::size_t kMaxVideoBytes = 16u << 20;
constexpr std::string_view kFilePrefix = "file://";

// Between the main thread and the worker.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool playing = false;
    bool frameWaiting = false; // posted to the main thread and not taken yet
};

// The main thread's side of a player; the worker's tasks reach it only while it lives.
struct MainState {
    std::uint64_t generation = 0; // a new source makes answers for the old one stale
    bool preparing = false, prepared = false, playing = false, autoplay = false;
    std::string error;
    Callback<void()> onPrepared;
    LivePicture picture;
    std::shared_ptr<Shared> shared;
};

using Clock = std::chrono::steady_clock;

class Worker {
public:
    Worker(MainThread& mainThread, std::weak_ptr<MainState> main, std::shared_ptr<Shared> shared,
           std::uint64_t generation)
        : mainThread_(mainThread), main_(std::move(main)), shared_(std::move(shared)),
          generation_(generation) {}

    void Run(std::shared_ptr<const std::string> bytes, std::string path) {
        std::string error;
        if (!bytes) bytes = ReadFile(path, error);
        std::unique_ptr<VideoDecoder> decoder;
        if (bytes) decoder = VideoDecoder::Open(bytes, error);
        std::optional<VideoFrame> first = decoder ? decoder->Next() : std::nullopt;
        if (!first) {
            if (decoder) error = decoder->error().empty() ? "no frame decodes" : decoder->error();
            return Post([error](MainState& m) { Fail(m, error); });
        }
        Post([picture = first->picture](MainState& m) { Prepared(m, picture); });
        Play(*decoder, *first);
    }

private:
    static std::shared_ptr<const std::string> ReadFile(const std::string& path, std::string& error) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            error = "the file cannot be read";
            return nullptr;
        }
        if (size > kMaxVideoBytes) {
            error = "the file is larger than " + std::to_string(kMaxVideoBytes) + " bytes";
            return nullptr;
        }
        auto bytes = Files::Read(path);
        if (!bytes) {
            error = "the file cannot be read";
            return nullptr;
        }
        return std::make_shared<const std::string>(std::move(*bytes));
    }

    // Shows `current` and the frames after it at their times while playing, looping.
    void Play(VideoDecoder& decoder, VideoFrame current) {
        double loopStart = 0; // video time at which the current loop began
        double previousSeconds = 0;
        bool timed = false;
        Clock::time_point origin;
        int emptyLoops = 0;
        while (true) {
            {
                std::unique_lock lock(shared_->mutex);
                shared_->wake.wait(lock, [&] { return shared_->quit || shared_->playing; });
                if (shared_->quit) return;
            }
            std::optional<VideoFrame> next = decoder.Next();
            if (!next) {
                if (!decoder.error().empty()) return Post([e = decoder.error()](MainState& m) { Fail(m, e); });
                // The end: the first frame follows after the last one's time.
                const double step = std::max(1.0 / 60, current.seconds - previousSeconds);
                if (++emptyLoops > 1 || !decoder.Rewind())
                    return Post([e = decoder.error().empty() ? std::string("the video plays no frames")
                                                           : decoder.error()](MainState& m) { Fail(m, e); });
                loopStart += current.seconds + step;
                previousSeconds = 0;
                current.seconds = -step;
                continue;
            }
            emptyLoops = 0;
            previousSeconds = std::max(0.0, current.seconds);
            current = std::move(*next);
            const double videoTime = loopStart + current.seconds;
            std::unique_lock lock(shared_->mutex);
            if (!timed) {
                origin = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(videoTime));
                timed = true;
            }
            const auto due = origin + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(videoTime));
            const bool interrupted = shared_->wake.wait_until(
                lock, due, [&] { return shared_->quit || !shared_->playing; });
            if (shared_->quit) return;
            if (interrupted) {
                // Stopped: playing again starts the clock afresh from this frame.
                shared_->wake.wait(lock, [&] { return shared_->quit || shared_->playing; });
                if (shared_->quit) return;
                origin = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(videoTime));
            }
            if (shared_->frameWaiting) continue; // the main thread is behind: this frame is dropped
            shared_->frameWaiting = true;
            lock.unlock();
            Post([picture = current.picture, shared = shared_](MainState& m) {
                {
                    std::lock_guard taken(shared->mutex);
                    shared->frameWaiting = false;
                }
                m.picture.Set(picture);
            });
        }
    }

    template <class F> void Post(F task) {
        mainThread_.Post([main = main_, generation = generation_, task = std::move(task)] {
            auto m = main.lock();
            if (m && m->generation == generation) task(*m);
        });
    }

    static void Prepared(MainState& m, const PicturePtr& first) {
        m.preparing = false;
        m.prepared = true;
        m.picture.Set(first);
        if (m.autoplay) m.playing = true;
        if (m.playing && m.shared) {
            std::lock_guard lock(m.shared->mutex);
            m.shared->playing = true;
            m.shared->wake.notify_all();
        }
        if (auto done = std::move(m.onPrepared)) done();
    }

    static void Fail(MainState& m, const std::string& error) {
        m.preparing = false;
        m.prepared = false;
        m.playing = false;
        m.error = error;
        m.onPrepared.reset();
        m.picture.Set(nullptr);
        Log::Info("Video not played: {}", error);
    }

    MainThread& mainThread_;
    std::weak_ptr<MainState> main_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t generation_;
};

class DesktopVideoPlayer final : public IVideoPlayer {
public:
    DesktopVideoPlayer(MainThread& mainThread, IHttpClient& http)
        : mainThread_(mainThread), http_(http) {}
    ~DesktopVideoPlayer() override { StopWorker(true); }

    void SetSource(const std::string& urlOrFile) override {
        Reset();
        source_ = urlOrFile;
    }

    void Prepare(Callback<void()> prepared) override {
        main_->onPrepared = std::move(prepared);
        if (main_->prepared) {
            // Already prepared: the caller still hears it, at the next frame.
            mainThread_.Post([main = std::weak_ptr<MainState>(main_)] {
                if (auto m = main.lock())
                    if (auto done = std::move(m->onPrepared)) done();
            });
            return;
        }
        if (main_->preparing) return;
        main_->error.clear();
        main_->preparing = true;
        if (source_.rfind(kFilePrefix, 0) == 0) return StartWorker(nullptr, source_.substr(kFilePrefix.size()));
        auto parts = ParseUrl(source_);
        if (!parts || (parts->scheme != "https" && parts->scheme != "http")) {
            Log::Info("Video not played: {} is neither a file nor an http(s) address",
                      UrlForLog(source_));
            main_->preparing = false;
            main_->error = "only files and http(s) addresses play";
            return;
        }
        const std::uint64_t generation = main_->generation;
        http_.Get({.url = source_, .maxBytes = kMaxVideoBytes},
                  {life_, [this, generation](const HttpResponse& r) {
                       if (generation != main_->generation) return;
                       if (!r.ok()) {
                           main_->preparing = false;
                           main_->error = r.message.empty() ? "HTTP status " + std::to_string(r.status)
                                                            : r.message;
                           Log::Info("Video not played: {}", main_->error);
                           return;
                       }
                       StartWorker(std::make_shared<const std::string>(r.body), {});
                   }});
    }

    bool IsPrepared() const override { return main_->prepared; }
    std::string Error() const override { return main_->error; }
    void SetAutoplay(bool autoplay) override { main_->autoplay = autoplay; }
    void Play() override { SetPlaying(true); }
    void Stop() override { SetPlaying(false); }
    bool IsPlaying() const override { return main_->playing; }
    std::string Texture() const override { return main_->prepared ? main_->picture.name() : ""; }

private:
    void SetPlaying(bool playing) {
        main_->playing = playing;
        if (!main_->shared) return;
        std::lock_guard lock(main_->shared->mutex);
        main_->shared->playing = playing && main_->prepared;
        main_->shared->wake.notify_all();
    }

    void Reset() {
        StopWorker();
        ++main_->generation;
        main_->preparing = main_->prepared = main_->playing = false;
        main_->error.clear();
        main_->onPrepared.reset();
        main_->picture.Set(nullptr);
    }

    void StartWorker(std::shared_ptr<const std::string> bytes, std::string path) {
        StopWorker();
        main_->shared = std::make_shared<Shared>();
        auto done = std::make_shared<std::atomic<bool>>(false);
        worker_ = {std::thread([worker = Worker(mainThread_, main_, main_->shared, main_->generation),
                                bytes = std::move(bytes), path = std::move(path), done]() mutable {
                       worker.Run(std::move(bytes), std::move(path));
                       *done = true;
                   }),
                   done};
    }

    // Tells the worker to quit. A new source does not wait for it (it may be opening or
    // decoding a frame, which would hold up the frame): it finishes on its own and is joined
    // later; the player's end waits for every worker, which may still post to the main thread.
    void StopWorker(bool wait = false) {
        if (auto& shared = main_->shared) {
            std::lock_guard lock(shared->mutex);
            shared->quit = true;
            shared->wake.notify_all();
        }
        main_->shared.reset();
        if (worker_.thread.joinable()) retired_.push_back(std::move(worker_));
        worker_ = {};
        std::erase_if(retired_, [wait](Running& r) {
            if (!wait && !*r.done) return false;
            r.thread.join();
            return true;
        });
    }

    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    MainThread& mainThread_;
    IHttpClient& http_;
    std::string source_;
    std::shared_ptr<MainState> main_ = std::make_shared<MainState>();
    Running worker_;
    std::vector<Running> retired_; // told to quit, not joined yet
    Lifetime life_;
};

class DesktopVideoPlayers final : public IVideoPlayers {
public:
    DesktopVideoPlayers(MainThread& mainThread, IHttpClient& http)
        : mainThread_(mainThread), http_(http) {}
    std::unique_ptr<IVideoPlayer> Create() override {
        return std::make_unique<DesktopVideoPlayer>(mainThread_, http_);
    }

private:
    MainThread& mainThread_;
    IHttpClient& http_;
};

} // namespace

std::unique_ptr<IVideoPlayers> MakeDesktopVideoPlayers(MainThread& mainThread, IHttpClient& http) {
    return std::make_unique<DesktopVideoPlayers>(mainThread, http);
}

} // namespace drift::platform
