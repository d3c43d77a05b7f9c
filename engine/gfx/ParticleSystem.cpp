#include "engine/gfx/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/gfx/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace drift {

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    // Switched off mid-burst (a level unloading, the object pooled): no one is told.
    if (playing_) Finish(false);
}

void ParticleSystem::Play() {
    // The particles are built once and reused by every later burst.
    while (static_cast<int>(particles_.size()) < count) {
        GameObject* p = GameObject::Create("Particle", &gameObject());
        p->AddComponent<SpriteRenderer>();
        particles_.push_back({p, {}, 1});
    }
    const int n = count;
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i) {
        Particle& part = particles_[static_cast<size_t>(i)];
        GameObject* p = part.object.get();
        if (!p) continue;
        // Evenly over the spread, each nudged a little so no two bursts look the same.
        const float step = spread / static_cast<float>(std::max(1, spread >= 360 ? n : n - 1));
        const float angle = direction - spread / 2 + step * static_cast<float>(i) +
                            Random::Range(-0.3f, 0.3f) * step;
        part.heading = {std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)};
        part.speedScale = Random::Range(0.7f, 1.0f);
        auto* r = p->GetComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = color;
        r->sortingOrder = sortingOrder;
        p->SetActive(i < n);
    }
    age_ = 0;
    playing_ = true;
    Place(0);
}

void ParticleSystem::Stop() {
    if (playing_) Finish(true);
}

void ParticleSystem::Update() {
    if (!playing_) return;
    age_ += Time::deltaTime();
    if (age_ >= lifetime) {
        Finish(true);
        return;
    }
    Place(age_);
}

void ParticleSystem::Place(float t) {
    const float k = lifetime > 0 ? Clamp01(t / lifetime) : 1;
    // Distance under a speed that falls linearly to 0: speed * (t - t^2 / 2L).
    const float travelled = speed * lifetime * (k - k * k / 2);
    const float size = Lerp(startSize, endSize, k);
    for (Particle& part : particles_) {
        GameObject* p = part.object.get();
        if (!p || !p->activeSelf()) continue;
        const Vec2 at = part.heading * (travelled * part.speedScale);
        p->transform().SetLocalPosition({at.x, at.y, 0});
        auto* r = p->GetComponent<SpriteRenderer>();
        r->size = {size, size};
        r->opacity = 1 - k;
    }
}

void ParticleSystem::Finish(bool notify) {
    playing_ = false;
    for (Particle& part : particles_)
        if (GameObject* p = part.object.get()) p->SetActive(false);
    if (!notify) return;
    for (const auto& c : gameObject().components())
        if (auto* listener = dynamic_cast<ParticleStopListener*>(c.get()))
            if (c->enabled()) listener->OnParticleSystemStopped();
}

} // namespace drift
