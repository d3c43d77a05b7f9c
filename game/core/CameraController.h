#pragma once
// Holds the main scene's game camera, and where on the view a level's board goes.
#include "engine/core/Object.h"
#include "engine/gfx/Layout.h"

namespace drift {
class Camera;
}

// The part of the portrait view (0..1, y up) a level's board is fitted into: above the banner's
// band and the call to play, below the top bar and the lobby's row of buttons under it
// (UiMainLobby), so no button of the lobby covers a cell of any board.
inline constexpr drift::Rect kBoardPlayArea{0.04f, 0.12f, 0.92f, 0.69f};

class CameraController : public drift::Behaviour {
public:
    drift::Ref<drift::Camera> camera;

    drift::Camera* Camera() const { return camera.get(); }
    void Init() {}
};
