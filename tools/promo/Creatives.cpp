/*
 * Paints one small cartoon scene in software and packs its frames into PNG, GIF or MP4 bytes held
 * in a string. The three encoders share DrawScene, so hue and time pick the same picture whatever
 * the format. The PNG is left to the engine's encoder, the GIF is assembled here byte by byte, and
 * the video goes through FFmpeg, whose muxer writes into an Output through the two callbacks
 * WritePacket and SeekOutput.
 */
#include "tools/promo/Creatives.h"

#include "engine/sdl/PngEncode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drift::promo {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Skies of the game's palette: blue, purple, green, coral.
constexpr Rgb kSkies[] = {{0x4D, 0xA3, 0xFF}, {0xA6, 0x6C, 0xFF}, {0x3D, 0xD6, 0x8C}, {0xFF, 0x6B, 0x6B}};
constexpr Rgb kYellow{0xFF, 0xC9, 0x3C}, kInk{0x2D, 0x30, 0x47}, kCream{0xFF, 0xF4, 0xDE},
    kGreen{0x22, 0xA8, 0x6A};

// Pixels off the canvas are dropped, so a shape may hang over an edge, as the cloud does when it
// comes in and goes out.
void Put(Canvas& c, int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    auto* p = &c.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// Walks the square around the circle and keeps the pixels whose squared distance from the centre
// is within r squared. There is no smoothing at the rim.
void Disc(Canvas& c, float cx, float cy, float r, Rgb colour) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(c, x, y, colour);
}

} // namespace

Canvas DrawScene(int width, int height, float t, int hue) {
    Canvas c{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // The second modulo brings a negative hue into range: -1 % 4 is -1, plus 4 is 3, the last sky.
    const Rgb sky = kSkies[((hue % 4) + 4) % 4];
    for (int y = 0; y < height; ++y) {
        // The factor runs from 0.75 at the top to just under 1 at the bottom, so a scaled channel
        // still fits its byte.
        const float k = 0.75f + 0.25f * y / height;
        const Rgb row{static_cast<std::uint8_t>(sky.r * k), static_cast<std::uint8_t>(sky.g * k),
                      static_cast<std::uint8_t>(sky.b * k)};
        for (int x = 0; x < width; ++x)
            Put(c, x, y, y > height * 3 / 4 ? kGreen : row);
    }
    // Sizes are in tenths of the shorter side, so the scene scales with the canvas: 480 by 320
    // gives a unit of 32 pixels.
    const float u = std::min(width, height) / 10.0f;
    // A cloud drifting across, the sprout hopping under it.
    const float cloudX = std::fmod(t, 1.0f) * (width + 6 * u) - 3 * u;
    // The outer discs reach 2.3 units from the cloud's centre, which travels from 3 units left of
    // the canvas to 3 units right of it. The jump back at the end of a loop is therefore out of
    // sight.
    for (float dx : {-1.2f, 0.0f, 1.2f})
        Disc(c, cloudX + dx * u, height * 0.25f + (dx == 0 ? -0.5f * u : 0), 1.1f * u, kCream);
    // The absolute sine gives four hops while t goes from 0 to 1, and is about zero at both ends,
    // so the loop closes smoothly.
    const float hop = std::fabs(std::sin(t * 6.2832f * 2)) * 1.5f * u;
    const float bx = width * 0.5f, by = height * 0.75f - 1.6f * u - hop;
    // The dark disc is 3 pixels larger and drawn first; what the yellow one leaves uncovered is
    // the outline.
    Disc(c, bx, by, 1.6f * u + 3, kInk);
    Disc(c, bx, by, 1.6f * u, kYellow);
    Disc(c, bx - 0.55f * u, by - 0.2f * u, 0.22f * u, kInk);
    Disc(c, bx + 0.55f * u, by - 0.2f * u, 0.22f * u, kInk);
    Disc(c, bx + 0.3f * u, by - 1.9f * u, 0.45f * u, kGreen);
    return c;
}

std::string MakePng(int width, int height, int hue) {
    Canvas c = DrawScene(width, height, 0.3f, hue);
    std::string out;
    drift::sdl::EncodeRgbPng(c.rgb.data(), width, height, width * 3, &out);
    return out;
}

// Frame f is drawn at time f / frames, which stops short of 1: the next pass starts with frame 0,
// and no picture is shown twice in a row.
std::string MakeGif(int width, int height, int frames, int hue, int delayHundredths) {
    std::string g = "GIF89a";
    // GIF stores its 16-bit numbers low byte first.
    auto u16 = [&](int v) {
        g += static_cast<char>(v & 0xFF);
        g += static_cast<char>((v >> 8) & 0xFF);
    };
    u16(width);
    u16(height);
    g += static_cast<char>(0xF7); // a global table of 256 colours
    g += '\0';
    g += '\0';
    // The palette is RGB 3-3-2, so any pixel maps onto it without a search.
    for (int i = 0; i < 256; ++i) {
        // The table order must match the index packed for each pixel below: red in the top three
        // bits, green in the next three, blue in the last two. Each level is stretched to 0..255.
        g += static_cast<char>(((i >> 5) & 7) * 255 / 7);
        g += static_cast<char>(((i >> 2) & 7) * 255 / 7);
        g += static_cast<char>((i & 3) * 255 / 3);
    }
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // string conversion would stop.
    g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (int f = 0; f < frames; ++f) {
        Canvas c = DrawScene(width, height, static_cast<float>(f) / frames, hue);
        g += std::string("\x21\xF9\x04\x00", 4);
        u16(delayHundredths);
        g += std::string("\x00\x00", 2);
        g += '\x2C';
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        g += '\0';
        g += '\x08'; // LZW minimum code size
        // Every pixel as a literal 9-bit code, with a clear code often enough that the code
        // size never grows: valid LZW that needs no dictionary.
        std::string data;
        // Codes are packed from the lowest bit up. At most 7 bits wait here between codes, so the
        // 9 added make 16 at most.
        std::uint32_t bits = 0;
        int count = 0;
        auto emit = [&](int code) {
            bits |= static_cast<std::uint32_t>(code) << count;
            count += 9;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        emit(256);
        int sinceClear = 0;
        for (std::size_t p = 0; p < c.rgb.size(); p += 3) {
            // A decoder adds an entry from 258 on for each code after the first one following a
            // clear. 250 pixels bring it to 506, below the 512 entries at which codes would widen
            // to 10 bits.
            if (sinceClear == 250) {
                emit(256);
                sinceClear = 0;
            }
            // The yellow FF C9 3C gives 7, 6 and 0, so index 224 + 24 + 0 = 248, which the table
            // shows as 255, 218, 0.
            emit(((c.rgb[p] >> 5) << 5) | ((c.rgb[p + 1] >> 5) << 2) | (c.rgb[p + 2] >> 6));
            ++sinceClear;
        }
        emit(257);
        if (count > 0) data += static_cast<char>(bits & 0xFF);
        // Image data travels in blocks of at most 255 bytes, each led by its length; the zero byte
        // after the loop ends them.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            g += static_cast<char>(n);
            g.append(data, at, n);
        }
        g += '\0';
    }
    g += '\x3B';
    return g;
}

namespace {

// The file being written, with the place of the next write, which lies before the end after a seek
// back.
struct Output {
    std::string data;
    std::int64_t pos = 0;
};

// Overwrites what is already there and grows the string only past its end, so bytes patched after
// a seek back leave the rest intact.
int WritePacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* o = static_cast<Output*>(opaque);
    if (o->pos + size > static_cast<std::int64_t>(o->data.size())) o->data.resize(o->pos + size);
    std::memcpy(o->data.data() + o->pos, buffer, static_cast<std::size_t>(size));
    o->pos += size;
    return size;
}

// The MP4 muxer goes back to fill in the size of the media data once it is known. AVSEEK_SIZE asks
// for the length and must not move the position.
std::int64_t SeekOutput(void* opaque, std::int64_t offset, int whence) {
    auto* o = static_cast<Output*>(opaque);
    const auto size = static_cast<std::int64_t>(o->data.size());
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        o->pos = offset;
        return o->pos;
    case SEEK_CUR:
        o->pos += offset;
        return o->pos;
    case SEEK_END:
        o->pos = size + offset;
        return o->pos;
    }
    return AVERROR(EINVAL);
}

} // namespace

std::string MakeMp4(int width, int height, int frames, int fps, int hue) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) return {};
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0) return {};
    Output out;
    constexpr int kBuffer = 64 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBuffer));
    // The 1 opens the context for writing, so no read callback is given. The context may replace
    // this buffer, which is why the cleanup frees the one it holds then.
    format->pb = avio_alloc_context(buffer, kBuffer, 1, &out, nullptr, WritePacket, SeekOutput);
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = width;
    c->height = height;
    // One tick is one frame, so the frame number serves as its timestamp.
    c->time_base = {1, fps};
    c->framerate = {fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = fps;
    c->max_b_frames = 0;
    // MP4 keeps the codec's parameters in its header, and the encoder has to know this before it
    // is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    bool ok = avcodec_open2(c, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, c) >= 0;
    stream->time_base = c->time_base;
    ok = ok && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = c->pix_fmt;
    frame->width = width;
    frame->height = height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            // Writing the header may change the stream's time base, so timestamps are converted
            // from the encoder's ticks.
            av_packet_rescale_ts(packet, c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This takes over the packet's data and leaves the packet blank, ready for the next
            // receive.
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        Canvas scene = DrawScene(width, height, static_cast<float>(i) / frames, hue);
        const std::uint8_t* src[1] = {scene.rgb.data()};
        const int stride[1] = {width * 3};
        // The encoder may still hold the last picture's buffer; drawing over it would change a
        // frame not yet encoded.
        ok = av_frame_make_writable(frame) >= 0;
        sws_scale(sws, src, stride, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        ok = ok && avcodec_send_frame(c, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame tells the encoder that no more come, and the drain collects the packets it
        // held back. The trailer, which writes the index, must follow them.
        avcodec_send_frame(c, nullptr);
        drain();
        ok = av_write_trailer(format) >= 0;
        avio_flush(format->pb);
    }
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    // The custom flag leaves the I/O context to this function: its buffer goes first, then the
    // context, then the format that points to it.
    av_freep(&format->pb->buffer);
    avio_context_free(&format->pb);
    avformat_free_context(format);
    return ok ? out.data : std::string();
}

} // namespace drift::promo
