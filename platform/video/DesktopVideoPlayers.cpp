// The desktop build has no video decoding yet: a player never becomes prepared and says so.
// Playback through FFmpeg's libavformat and libavcodec replaces this later.
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"

namespace drift::platform {

namespace {

constexpr const char* kNoVideo = "video playback is not part of this build yet";

class DesktopVideoPlayer final : public IVideoPlayer {
public:
    void SetSource(const std::string& urlOrFile) override { source_ = urlOrFile; }
    void Prepare(Callback<void()>) override {
        Log::Info("Video {} not prepared: {}", source_, kNoVideo);
    }
    bool IsPrepared() const override { return false; }
    std::string Error() const override { return kNoVideo; }
    void SetAutoplay(bool) override {}
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }

private:
    std::string source_;
};

class DesktopVideoPlayers final : public IVideoPlayers {
public:
    std::unique_ptr<IVideoPlayer> Create() override {
        return std::make_unique<DesktopVideoPlayer>();
    }
};

} // namespace

std::unique_ptr<IVideoPlayers> MakeDesktopVideoPlayers() {
    return std::make_unique<DesktopVideoPlayers>();
}

} // namespace drift::platform
