/*
 * Starting the wait on enable and dropping it on disable gives an object that is switched off
 * early and reused a full new wait.
 */
#include "game/board/AutoDestructor.h"

#include "engine/core/ObjectPool.h"

using namespace drift;

void AutoDestructor::OnEnable() {
    pending_ = StartRoutine(DestroyLater());
}

void AutoDestructor::OnDisable() {
    StopRoutine(pending_);
    pending_ = 0;
}

Routine AutoDestructor::DestroyLater() {
    co_await Wait(timeDestroy);
    AutoDestroy();
}

void AutoDestructor::AutoDestroy() {
    // The flag is tested first, so typeDestroy counts only when it is false.
    if (isPutToPool || typeDestroy == TypeDestroy::PutToPool)
        ObjectPool::Return(gameObject());
    else if (typeDestroy == TypeDestroy::Destroy)
        Object::Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}

void AutoDestructorFX::OnParticleSystemStopped() {
    ObjectPool::Return(gameObject());
}
