#pragma once
// Video players for promotion creatives: each plays from an http(s) address or a local file
// ("file:///..."), is prepared before it plays, and says when it is prepared.
#include "engine/core/Callback.h"

#include <memory>
#include <string>

namespace drift::platform {

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;
    virtual void SetSource(const std::string& urlOrFile) = 0;
    // `prepared` runs on the main thread once the player can play; never when it cannot
    // (Error() then says why).
    virtual void Prepare(Callback<void()> prepared) = 0;
    virtual bool IsPrepared() const = 0;
    virtual std::string Error() const = 0;
    virtual void SetAutoplay(bool autoplay) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

class IVideoPlayers {
public:
    virtual ~IVideoPlayers() = default;
    virtual std::unique_ptr<IVideoPlayer> Create() = 0;
};

} // namespace drift::platform
