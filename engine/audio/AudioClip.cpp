#include "engine/audio/AudioClip.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstring>
#include <fstream>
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

float WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char hdr[12];
    if (!in.read(reinterpret_cast<char*>(hdr), 12)) return -1;
    if (std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0) return -1;
    uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the size.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return -1;
        uint32_t size = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byteRate = U32(fmt + 8);
            if (U16(fmt + 12) == 0) return -1;
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string file = name;
    if (file.find('.') == std::string::npos) file += ".wav";
    if (file.find('/') == std::string::npos) file = "sounds/" + file;
    std::string path = Assets::Path(file).string();
    float length = WavLength(path);
    bool ok = length >= 0;
    if (!ok) Log::Warn("Sound '{}' could not be read from {}; it plays silently", name, file);
    auto clip = std::make_shared<AudioClip>(name, path, ok ? length : 0, ok);
    cache[name] = clip;
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

} // namespace drift
