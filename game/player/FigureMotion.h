#pragma once
// The idle animation of a 2D figure, done by transform: it reads what the figure's animator is
// doing and moves, scales and turns the figure's visual part (never the object that carries
// its body or collider). Idle breathes, a weighted leg layer bounces it along, Action and Jump
// hop, Victory hops with a turn, Taunt wiggles. Amplitudes follow `height`, the figure's height
// in its own units (world units on the board, reference pixels in the shop). An idle figure left
// alone (AmbientRest) finishes its breath and stands still until the next input.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace drift {
class Animator;
}

class FigureMotion : public drift::Behaviour {
public:
    drift::Ref<drift::Animator> animator;
    drift::Ref<drift::GameObject> visual;
    float height = 1;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void RememberRest();
    bool hasRest_ = false;
    drift::Vec3 restPosition_{}, restScale_{1, 1, 1};
    float restAngle_ = 0;
    float clock_ = 0;
};
