/*
 * Picks one rumble device at construction and keeps it open until destruction, and passes
 * addresses to the system to open.
 */
#include "engine/sdl/SdlDevices.h"

#include "engine/core/Log.h"

namespace drift::sdl {

SdlVibration::SdlVibration() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return;
    inited_ = true;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
            controller_ = c;
        else if (c)
            SDL_GameControllerClose(c);
    }
    // Haptic devices are tried only when no controller can rumble, so at most one of the two
    // pointers is set.
    if (!controller_)
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic_ = h;
            else if (h)
                SDL_HapticClose(h);
        }
}

SdlVibration::~SdlVibration() {
    // Devices are closed before their subsystems shut down, and the shutdown happens only if the
    // start succeeded.
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool SdlVibration::Vibrate(int ms) {
    auto duration = static_cast<Uint32>(ms);
    // 0xC000 of 0xFFFF is about three quarters strength on both motors, matching the 0.75 of the
    // haptic path.
    if (controller_) return SDL_GameControllerRumble(controller_, 0xC000, 0xC000, duration) == 0;
    if (haptic_) return SDL_HapticRumblePlay(haptic_, 0.75f, duration) == 0;
    return false; // no device: the caller writes the debug line
}

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warn("Could not open {}: {}", url, SDL_GetError());
    return false;
}

} // namespace drift::sdl
