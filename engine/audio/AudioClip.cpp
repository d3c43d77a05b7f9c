/*
 * Turns a sound name into a shared clip, usually reading just the start of its WAV file to learn
 * the length. A load looks in a process-wide map first; on a miss it builds a path, reads through
 * the asset layer, parses the chunks and stores the result. Failed loads are stored too, so a
 * missing file is searched for and warned about once until the cache is cleared.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <map>

namespace drift {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

float WavLength(std::string_view b) {
    auto at = [&](size_t i) { return reinterpret_cast<const unsigned char*>(b.data()) + i; };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return -1;
    uint32_t byteRate = 0;
    size_t pos = 12;
    // Walk the chunks: "fmt " gives the byte rate, "data" the size.
    for (int guard = 0; guard < 64 && pos + 8 <= b.size(); ++guard) {
        std::string_view id = b.substr(pos, 4);
        uint32_t size = U32(at(pos + 4));
        pos += 8;
        if (id == "fmt ") {
            if (size < 16 || pos + 16 > b.size()) return -1;
            byteRate = U32(at(pos + 8));
            if (U16(at(pos + 12)) == 0) return -1;
        } else if (id == "data") {
            if (byteRate == 0) return -1;
            // Only the chunk's header is needed, not its samples: a size of 176400 at 88200 bytes
            // per second gives 2 seconds.
            return static_cast<float>(size) / static_cast<float>(byteRate);
        }
        // Chunks are padded to an even length, so one of 5 bytes is stepped over as 6.
        pos += size + (size & 1);
    }
    return -1;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    // The key is the name as given, so "click" and "click.wav" are separate clips of one file.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string file = name;
    if (file.find('.') == std::string::npos) file += ".wav";
    if (file.find('/') == std::string::npos) file = "sounds/" + file;
    // The header and the chunks before the samples fit well within the first few kilobytes.
    // (A file with long chunks before its samples is read whole.)
    constexpr size_t kHead = 4096;
    auto head = Assets::Read(file, kHead);
    float length = head ? WavLength(*head) : -1;
    // A head shorter than the limit was already the whole file, so only a full one is worth a
    // second read.
    if (length < 0 && head && head->size() == kHead)
        if (auto whole = Assets::Read(file)) length = WavLength(*whole);
    bool ok = length >= 0;
    if (!ok) Log::Warn("Sound '{}' could not be read from {}; it plays silently", name, file);
    auto clip = std::make_shared<AudioClip>(name, file, ok ? length : 0, ok);
    cache[name] = clip;
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

} // namespace drift
