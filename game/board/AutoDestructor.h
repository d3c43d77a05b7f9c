#pragma once
// Objects that remove themselves: after a time (AutoDestructor), or when their particle burst
// has played (AutoDestructorFX). Both hand their object back to the object pool it came from,
// so an effect spawned again costs nothing.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/gfx/ParticleSystem.h"

enum class TypeDestroy { Disable = 0, PutToPool = 1, Destroy = 2 };

class AutoDestructor : public drift::Behaviour {
public:
    float timeDestroy = 1.5f; // seconds of game time after the object is enabled
    bool isPutToPool = true;  // wins over typeDestroy
    TypeDestroy typeDestroy = TypeDestroy::Disable;

    void AutoDestroy();

    void OnEnable() override;
    void OnDisable() override;

private:
    drift::Routine DestroyLater();
    RoutineId pending_ = 0;
};

class AutoDestructorFX : public drift::Behaviour, public drift::ParticleStopListener {
public:
    void OnParticleSystemStopped() override;
};
