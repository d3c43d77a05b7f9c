/*
 * Adds frame time to a stored y angle, wrapped at 360, and writes it back.
 */
#include "game/board/Rotate.h"

#include "engine/core/Engine.h"

#include <cmath>

using namespace drift;

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y = std::fmod(angle.y + kDegreesPerSecond * Time::deltaTime(), 360.0f);
    transform().SetEulerAngles(angle);
}
