#pragma once
// Button handlers for a start menu: play the next scene of the build, or quit.
#include "engine/core/Object.h"

class StartMenuScript : public drift::Behaviour {
public:
    // Loads, on its own, the scene whose build index follows the active scene's.
    void PlayGame();
    void QuitGame();
};
