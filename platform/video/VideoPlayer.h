#pragma once
// Video players for promotion creatives: each plays from an http(s) address or a local file
// ("file:///..."), is prepared before it plays, and says when it is prepared. A player draws
// into a live picture (engine/gfx/Pictures.h) whose name, Texture(), an Image shows like a
// sprite; it plays muted.
#include "engine/core/Callback.h"

#include <memory>
#include <string>

namespace drift::platform {

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;
    // A new source forgets the old one: a prepare asked for before never completes.
    virtual void SetSource(const std::string& urlOrFile) = 0;
    // `prepared` runs on the main thread once the player can play; never when it cannot
    // (Error() then says why).
    virtual void Prepare(Callback<void()> prepared) = 0;
    virtual bool IsPrepared() const = 0;
    virtual std::string Error() const = 0;
    // With autoplay on, a prepared player plays at once.
    virtual void SetAutoplay(bool autoplay) = 0;
    // Plays from where it stands, looping at the end.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // The live picture the frames are drawn into; empty until the player is prepared.
    virtual std::string Texture() const = 0;
};

class IVideoPlayers {
public:
    virtual ~IVideoPlayers() = default;
    virtual std::unique_ptr<IVideoPlayer> Create() = 0;
};

} // namespace drift::platform
