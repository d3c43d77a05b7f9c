#include "game/board/CooldownSprite.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"

using namespace drift;

void CooldownSprite::Start() {
    if (GameManager::Instance)
        if (CameraController* main = GameManager::Instance->MainCamera()) camera_ = main->Camera();
    if (!camera_) camera_ = Camera::main();
}

void CooldownSprite::Update() {
    // The camera looks straight down the z axis at the board, so looking back at it means
    // lying flat on the view with the camera's own roll.
    const float roll = camera_ ? camera_->transform().eulerAngles().z : 0;
    transform().SetEulerAngles({0, 0, roll});
}

void CooldownSprite::SetValue(float percent) {
    if (auto* bar = cooldownBar.get()) bar->size = {Clamp01(percent), 1};
}
