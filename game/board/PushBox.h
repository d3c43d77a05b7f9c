#pragma once
// A box the character pushes by sliding into it. It stops and snaps onto its last floor cell (or
// vent) when it meets a wall, a gate or a target that is still there. An open exit is a trigger the
// character passes into, but a box stops on the cell in front of it as it does at a closed one.
#include "engine/core/Object.h"

namespace drift {
class Rigidbody2D;
}

class PushBox : public drift::Behaviour {
public:
    // Above this speed the box is heard dragging.
    static constexpr float kDragSoundSpeed = 5.0f;

    drift::Ref<drift::Rigidbody2D> rgbd;
    drift::Ref<drift::GameObject> lastPlayBlockStandingIn;
    bool isJustTeleported = false;

    // Moves the box back onto its last floor cell (for scene events).
    void TransferBackToBlock();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;
    void OnCollisionEnter2D(const drift::Collision2D& collision) override;
    void OnCollisionStay2D(const drift::Collision2D& collision) override;

private:
    void StopOnLastCell(const drift::Collision2D& collision);
    void Stop();
};
