#include "engine/sdl/SdlAssets.h"

#include <SDL.h>

namespace drift::sdl {

std::string SdlAssetSource::Full(const std::string& relative) const {
    if (prefix_.empty()) return relative;
    return prefix_.back() == '/' ? prefix_ + relative : prefix_ + '/' + relative;
}

std::optional<std::string> SdlAssetSource::Read(const std::string& relative) {
    SDL_RWops* rw = SDL_RWFromFile(Full(relative).c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, bytes.data(), 1, bytes.size());
        bytes.resize(got);
        if (got != static_cast<size_t>(size)) {
            SDL_RWclose(rw);
            return std::nullopt;
        }
    } else {
        // A stream that does not know its size: read it to the end.
        char chunk[4096];
        size_t got;
        while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0)
            bytes.append(chunk, got);
    }
    SDL_RWclose(rw);
    return bytes;
}

bool SdlAssetSource::Exists(const std::string& relative) {
    SDL_RWops* rw = SDL_RWFromFile(Full(relative).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

} // namespace drift::sdl
