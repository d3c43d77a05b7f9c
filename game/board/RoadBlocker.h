#pragma once
// Road blockers and pop-up gates: cells the character passes once and that close behind it.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/board/GateScript.h"

#include <string>

// The pictures road blockers share.
struct RoadBlockerDataTexture {
    std::string behingImg;       // child 0, under the blocker
    std::string beforeChangeImg; // child 1 while it can be passed
    std::string afterChangeImg;  // child 1 once it is a wall
};

// A road blocker: a trigger box tagged "PlayBlock", so the character and boxes cross and stop on
// it like a floor cell, until the character leaves it; then it is a wall ("CollisionBlock") for
// the character, boxes and bullets, and grows into its cell. Children: 0 back sprite, 1 front
// sprite, 2 the decoration of its passable state.
class RoadBlocker : public drift::Behaviour {
public:
    static constexpr float kGrowTime = 0.5f;
    // The wall it becomes fills its cell.
    static constexpr float kWallSize = 2.0f;

    const RoadBlockerDataTexture* dataTextureOfThis = nullptr;

    void Awake() override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

    bool isWall() const { return CompareTag("CollisionBlock"); }
};

// A pop-up gate: the exit gate's kind (its contact rules, tagged "Gate", a trigger the character
// passes and may stop on), never opened; once the character has left it, it raises its barrier,
// child 2, a solid "CollisionBlock" that slides into the cell. Child 0 is the decoration of its
// passable state.
class PopUpGate : public GateScript {
public:
    static constexpr float kRaiseDelay = 0.2f;
    static constexpr float kSlideTime = 0.3f;

    bool isPoppedUpLikeRoadBlocker = false;

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

private:
    drift::Routine RaiseLater();
    bool playerInside_ = false;
};
