/*
 * Decodes the H.264 stream of an MP4 held in memory into RGBA pictures, timed in seconds from the
 * first timestamp seen. Opening connects FFmpeg's demuxer to the bytes through read and seek
 * callbacks, checks codec and size, and fixes the output size. Next then alternates between taking
 * frames from the decoder and feeding it packets. It gives none both at the end and on failure,
 * and the error text tells the two apart. After the end, Rewind must succeed before more frames
 * come out. Calls share one demuxer and decoder state, so they must not overlap.
 */
#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drift::platform {

namespace {

constexpr int kMaxSourceSide = 4096;
constexpr int kIoBuffer = 64 * 1024;

// The read position over the shared bytes. FFmpeg holds a plain pointer to this struct, so it must
// keep its address as long as the I/O context exists; living inside the heap-allocated Impl
// ensures that.
struct Memory {
    std::shared_ptr<const std::string> bytes;
    std::int64_t pos = 0;
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* m = static_cast<Memory*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(m->bytes->size()) - m->pos;
    // The end has to be reported as AVERROR_EOF, not as 0 bytes. With 100000 bytes and requests of
    // 65536, the reads give 65536, then 34464, then the end.
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, m->bytes->data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(opaque);
    const auto size = static_cast<std::int64_t>(m->bytes->size());
    std::int64_t target = 0;
    // AVSEEK_FORCE is a flag bit mixed into whence and is masked off so that the cases match.
    // AVSEEK_SIZE asks for the total size and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = m->pos + offset;
        break;
    case SEEK_END:
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A target equal to the size is valid; the next read there reports the end. A refused seek
    // leaves the position unchanged.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    m->pos = target;
    return target;
}

// The demuxer opens nothing beside the bytes it was given.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

// Owns the FFmpeg objects. Open fills it step by step, and the pointers start as null so that an
// early return can destroy a half-built one.
struct VideoDecoder::Impl {
    Memory memory;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int outWidth = 0, outHeight = 0;
    double timeBase = 0;
    std::int64_t firstPts = AV_NOPTS_VALUE;
    double lastSeconds = -1;
    bool draining = false;

    // The free functions used here accept null. The demuxer must be closed before its I/O context
    // goes, and the buffer is freed through io because FFmpeg may have replaced the one first
    // allocated.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format); // custom I/O: the context below stays ours
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const { return impl_->outWidth; }
int VideoDecoder::height() const { return impl_->outHeight; }

// Gives null with the reason in `error` on failure; what was built until then is freed by Impl's
// destructor.
std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::shared_ptr<const std::string> bytes,
                                                 std::string& error, int maxSide) {
    if (!bytes || bytes->empty()) {
        error = "the video is empty";
        return nullptr;
    }
    // FFmpeg's own lines would flood the log on a damaged file; the error says what went wrong.
    av_log_set_level(AV_LOG_FATAL);
    auto impl = std::make_unique<Impl>();
    impl->memory.bytes = std::move(bytes);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    if (!buffer) {
        error = "out of memory";
        return nullptr;
    }
    impl->io = avio_alloc_context(buffer, kIoBuffer, 0, &impl->memory, ReadPacket, nullptr, Seek);
    // Until the context exists the buffer has no other owner, so it is freed by hand here.
    // Afterwards Impl's destructor frees it.
    if (!impl->io) {
        av_free(buffer);
        error = "out of memory";
        return nullptr;
    }
    impl->format = avformat_alloc_context();
    if (!impl->format) {
        error = "out of memory";
        return nullptr;
    }
    impl->format->pb = impl->io;
    impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    impl->format->io_open = RefuseOpen;
    // Only the MP4 demuxer: no probing for playlists or other containers that name more files.
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    // The name is null because the data comes through pb. A failed open also sets the pointer to
    // null, so the destructor does not free it twice.
    if (int r = avformat_open_input(&impl->format, nullptr, mp4, nullptr); r < 0) {
        error = "not an MP4 video (" + AvError(r) + ")";
        return nullptr; // the context was freed by the failed open
    }
    if (int r = avformat_find_stream_info(impl->format, nullptr); r < 0) {
        error = "the video's streams cannot be read (" + AvError(r) + ")";
        return nullptr;
    }
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl->stream < 0) {
        error = "the file holds no video";
        return nullptr;
    }
    AVStream* stream = impl->format->streams[impl->stream];
    const AVCodecParameters* params = stream->codecpar;
    if (params->codec_id != AV_CODEC_ID_H264) {
        error = std::string("the video is not H.264 but ") + avcodec_get_name(params->codec_id);
        return nullptr;
    }
    // Checked before a decoder is set up for the declared size; a side of exactly 4096 still
    // passes.
    if (params->width <= 0 || params->height <= 0 || params->width > kMaxSourceSide ||
        params->height > kMaxSourceSide) {
        error = "the video's size is out of bounds (" + std::to_string(params->width) + " x " +
                std::to_string(params->height) + ")";
        return nullptr;
    }
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!decoder) {
        error = "no H.264 decoder in this build";
        return nullptr;
    }
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, params) < 0) {
        error = "the decoder cannot be set up";
        return nullptr;
    }
    impl->codec->thread_count = 1; // the player's worker is the one thread
    if (int r = avcodec_open2(impl->codec, decoder, nullptr); r < 0) {
        error = "the decoder does not open (" + AvError(r) + ")";
        return nullptr;
    }
    impl->timeBase = av_q2d(stream->time_base);
    // Scales down to fit maxSide but does not enlarge. With maxSide 1024, a 4096 x 2048 video gets
    // k = 0.25 and becomes 1024 x 512; a 4096 x 4 one would be 1 high and is raised to 2.
    const double k =
        std::min(1.0, static_cast<double>(maxSide) / std::max(params->width, params->height));
    impl->outWidth = std::max(2, static_cast<int>(std::lround(params->width * k)));
    impl->outHeight = std::max(2, static_cast<int>(std::lround(params->height * k)));
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (!impl->packet || !impl->frame) {
        error = "out of memory";
        return nullptr;
    }
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

std::optional<VideoFrame> VideoDecoder::Next() {
    Impl& d = *impl_;
    while (true) {
        // Frames are asked for before packets are fed: one packet may yield no frame yet, and
        // several frames may be waiting. EAGAIN means that more input is needed.
        int r = avcodec_receive_frame(d.codec, d.frame);
        if (r == AVERROR_EOF) return std::nullopt;
        if (r == 0) {
            AVFrame* f = d.frame;
            // Checked again for the decoded frame, as the stream itself can differ from the size
            // the container declares or change it midway.
            if (f->width <= 0 || f->height <= 0 || f->width > kMaxSourceSide ||
                f->height > kMaxSourceSide) {
                av_frame_unref(f);
                error_ = "a frame's size is out of bounds";
                return std::nullopt;
            }
            // Reuses the scaler while the frame's size and format stay the same and replaces it
            // otherwise. The output size is fixed, so pictures keep their dimensions even then.
            d.scaler = sws_getCachedContext(d.scaler, f->width, f->height,
                                            static_cast<AVPixelFormat>(f->format), d.outWidth,
                                            d.outHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr);
            if (!d.scaler) {
                av_frame_unref(f);
                error_ = "a frame cannot be converted";
                return std::nullopt;
            }
            // A new picture for each frame, because the receiver may still hold the previous one.
            auto picture = std::make_shared<Picture>();
            picture->width = d.outWidth;
            picture->height = d.outHeight;
            picture->rgba.resize(static_cast<std::size_t>(d.outWidth) * d.outHeight * 4);
            std::uint8_t* planes[4] = {picture->rgba.data(), nullptr, nullptr, nullptr};
            // Rows are packed without padding, four bytes to a pixel, matching the size reserved
            // above.
            int strides[4] = {d.outWidth * 4, 0, 0, 0};
            sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
            VideoFrame out{std::move(picture), 0};
            const std::int64_t pts = f->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE) {
                // Kept across Rewind, so a repeated loop yields the same times. With a time base
                // of 1/12800 and a first timestamp of 1024, timestamp 1536 gives 512 / 12800 =
                // 0.04 seconds.
                if (d.firstPts == AV_NOPTS_VALUE) d.firstPts = pts;
                out.seconds = std::max(0.0, (pts - d.firstPts) * d.timeBase);
            } else {
                // Without a timestamp the frame is placed 1/25 second after the previous one:
                // after 2.00 comes 2.04.
                out.seconds = d.lastSeconds + 1.0 / 25;
            }
            d.lastSeconds = out.seconds;
            av_frame_unref(f);
            return out;
        }
        if (r != AVERROR(EAGAIN)) {
            error_ = "the video does not decode (" + AvError(r) + ")";
            return std::nullopt;
        }
        // Once the end has been signalled no further packet may be sent, so a request for more
        // input ends the video here.
        if (d.draining) return std::nullopt;
        r = av_read_frame(d.format, d.packet);
        if (r < 0) {
            // The end, or bytes that cannot be read on: what the decoder holds still comes out.
            avcodec_send_packet(d.codec, nullptr);
            d.draining = true;
            continue;
        }
        // Packets of other streams, such as sound, are released below without being decoded.
        if (d.packet->stream_index == d.stream) {
            r = avcodec_send_packet(d.codec, d.packet);
            // A damaged packet is skipped; the next key frame decodes again.
            if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) {
                av_packet_unref(d.packet);
                error_ = "the video does not decode (" + AvError(r) + ")";
                return std::nullopt;
            }
        }
        // av_read_frame hands over a reference to the packet's data, which must be released before
        // the packet is used again.
        av_packet_unref(d.packet);
    }
}

bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    // Seeks to a key frame at or before time 0, since decoding can only restart cleanly from one.
    if (int r = av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD); r < 0) {
        error_ = "the video cannot be played again (" + AvError(r) + ")";
        return false;
    }
    // A drained decoder keeps answering with the end until it is flushed. Clearing `draining` as
    // well lets Next read packets again.
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    d.lastSeconds = -1;
    return true;
}

} // namespace drift::platform
