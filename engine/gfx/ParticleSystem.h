#pragma once
// A burst of sprite particles: they fly out from the object's position, slow down, shrink and
// fade, and the burst stops when the last one is gone. Components on the same object that
// derive from ParticleStopListener then hear OnParticleSystemStopped (an effect that puts
// itself back into its pool, for one).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace drift {

class ParticleStopListener {
public:
    virtual ~ParticleStopListener() = default;
    virtual void OnParticleSystemStopped() = 0;
};

class ParticleSystem : public Component {
public:
    std::string sprite;
    int count = 8;
    float lifetime = 0.5f;  // seconds of game time
    float speed = 3;        // units per second at the start; it falls to 0 over the lifetime
    float direction = 90;   // degrees, counter-clockwise from +x: the middle of the spread
    float spread = 360;     // degrees the particles fan over
    float startSize = 0.5f; // units
    float endSize = 0.1f;
    Color color = Color::White();
    int sortingOrder = 0;
    bool playOnEnable = true;

    void Play();
    // Ends the burst now; the listeners hear it as when it runs out.
    void Stop();
    bool isPlaying() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        Ref<GameObject> object;
        Vec2 heading;
        float speedScale = 1;
    };
    void Place(float t);
    void Finish(bool notify);

    std::vector<Particle> particles_;
    float age_ = 0;
    bool playing_ = false;
};

} // namespace drift
