#pragma once
// Enemy levels built from small grids and played headless (the board fixture), with a probe that
// looks at the level after every physics step, once the robots have ticked.
#include "game/board/BoardFixture.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/GunShootingEnemy.h"
#include "game/enemies/MovingSpikeEnemy.h"

#include <functional>
#include <string>
#include <vector>

namespace drift::test {

// Runs after the level's own physics-step work, once per step.
class StepProbe : public Behaviour {
public:
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

inline StepProbe& Probe(std::function<void()> onStep) {
    auto* probe = GameObject::Create("Probe")->AddComponent<StepProbe>();
    probe->onStep = std::move(onStep);
    return *probe;
}

template <class T> std::vector<T*> Live() {
    std::vector<T*> out;
    for (T* t : FindObjectsOfType<T>())
        if (!t->gameObject().destroyRequested()) out.push_back(t);
    return out;
}

inline bool Dead(const Board& b) {
    return b.score->lifeLeft <= 0;
}

// A robot by the letter its level gave it; null once it is gone.
template <class T = EnemyBase> T* Robot(char letter) {
    for (EnemyBase* e : Live<EnemyBase>())
        if (e->gameObject().name() == std::string("Enemy ") + letter) return dynamic_cast<T*>(e);
    return nullptr;
}

} // namespace drift::test
