/*
 * Reads whole files, or their first `limit` bytes, through SDL, with the prefix joined on by a
 * single slash.
 */
#include "engine/sdl/SdlAssets.h"

#include <SDL.h>

#include <algorithm>

namespace drift::sdl {

std::string SdlAssetSource::Full(const std::string& relative) const {
    if (prefix_.empty()) return relative;
    return prefix_.back() == '/' ? prefix_ + relative : prefix_ + '/' + relative;
}

std::optional<std::string> SdlAssetSource::Read(const std::string& relative, size_t limit) {
    SDL_RWops* rw = SDL_RWFromFile(Full(relative).c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    size_t got = 1;
    // A limit of 20000 reads 16384 bytes, then 3616. An empty file gives an empty string, not
    // nullopt, which means it could not be opened.
    while (bytes.size() < limit && got > 0) {
        got = SDL_RWread(rw, chunk, 1, std::min(sizeof chunk, limit - bytes.size()));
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
