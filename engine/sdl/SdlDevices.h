#pragma once
// Desktop implementations of vibration (a controller's rumble or a haptic device) and of opening
// an address in the browser.
#include "engine/audio/Vibration.h"
#include "engine/ui/Application.h"

#include <SDL.h>

namespace drift::sdl {

class SdlVibration : public VibrationDevice {
public:
    SdlVibration();
    ~SdlVibration() override;
    bool Vibrate(int milliseconds) override;
    bool hasDevice() const { return controller_ || haptic_; }

private:
    SDL_GameController* controller_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
    bool inited_ = false;
};

class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace drift::sdl
