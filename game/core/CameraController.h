#pragma once
// Holds the main scene's game camera.
#include "engine/core/Object.h"

namespace drift {
class Camera;
}

class CameraController : public drift::Behaviour {
public:
    drift::Ref<drift::Camera> camera;

    drift::Camera* Camera() const { return camera.get(); }
    void Init() {}
};
