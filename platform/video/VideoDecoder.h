#pragma once
// A video held in memory, decoded frame by frame into RGBA pictures with FFmpeg's libavformat,
// libavcodec and libswscale. Only H.264 in an MP4 (QuickTime) container is read, and the
// demuxer may open nothing but the bytes it is given (no references to other files or
// addresses), so a hostile file reaches nothing else. Frames are scaled down to fit `maxSide`.
// Sound is never decoded: promotion videos play muted.
//
// One thread at a time; the player decodes on a worker thread of its own.
#include "engine/gfx/Pictures.h"

#include <memory>
#include <optional>
#include <string>

namespace drift::platform {

struct VideoFrame {
    PicturePtr picture;
    double seconds = 0; // from the first frame
};

class VideoDecoder {
public:
    // Nothing, with `error` saying why, when the bytes are not an H.264 MP4 that opens.
    static std::unique_ptr<VideoDecoder> Open(std::shared_ptr<const std::string> bytes,
                                              std::string& error, int maxSide = 640);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The next frame; nothing at the end of the video or on an error (then error() is set).
    std::optional<VideoFrame> Next();
    // Back to the first frame; false (error() set) when the video cannot be read again.
    bool Rewind();
    const std::string& error() const { return error_; }
    int width() const;
    int height() const;

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace drift::platform
