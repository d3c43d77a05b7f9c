#pragma once
// Pictures made while the game runs: a creative downloaded by the game, the frames of a video.
//
// A Picture is RGBA pixels in memory. A LivePicture gives one a name that an Image or a
// SpriteRenderer draws like an asset name ("live:3"); each Set bumps its revision, so the
// renderer uploads the new pixels and the frame is drawn again, while an unchanged picture costs
// nothing. The name draws nothing once the LivePicture is gone.
//
// Decoding bytes into pictures (PNG, JPEG and GIF animations) is the front end's: the SDL front
// end installs a decoder (sdl::MakeSdlPictureDecoder). Without one nothing decodes, and Decode
// says so.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drift {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows top-down, 4 bytes a pixel (R, G, B, A), straight alpha
};
using PicturePtr = std::shared_ptr<const Picture>;

// A still picture is one frame; an animation is its frames and how long each one shows.
struct PictureFrames {
    std::vector<PicturePtr> frames;
    std::vector<float> seconds;
};

// What a decoder refuses before it allocates: bytes from a server can announce any size.
struct PictureLimits {
    int maxSide = 4096;
    std::size_t maxPixelBytes = 64u << 20; // over all frames
    int maxFrames = 600;
};

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Any thread. The frames, or nothing with `error` saying why.
    virtual std::optional<PictureFrames> Decode(std::string_view bytes,
                                                const PictureLimits& limits,
                                                std::string& error) = 0;
};

namespace Pictures {

// Any thread; null removes the decoder.
void SetDecoder(std::shared_ptr<PictureDecoder> decoder);
bool HasDecoder();
// Any thread.
std::optional<PictureFrames> Decode(std::string_view bytes, std::string& error,
                                    const PictureLimits& limits = {});

inline constexpr std::string_view kLivePrefix = "live:";
inline bool IsLive(std::string_view name) { return name.substr(0, kLivePrefix.size()) == kLivePrefix; }

struct LiveState {
    PicturePtr picture; // null while nothing is set
    std::uint64_t revision = 0;
};
// Main thread. The live picture of that name, or null when there is none (any more).
const LiveState* FindLive(const std::string& name);

} // namespace Pictures

// Main thread only, like the drawing that reads it.
class LivePicture {
public:
    LivePicture();
    ~LivePicture();
    LivePicture(const LivePicture&) = delete;
    LivePicture& operator=(const LivePicture&) = delete;

    const std::string& name() const { return name_; }
    // Shows these pixels from the next drawn frame on; null shows nothing.
    void Set(PicturePtr picture);
    const PicturePtr& picture() const;

private:
    std::string name_;
};

} // namespace drift
