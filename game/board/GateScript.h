#pragma once
// The exit gate: solid while closed; opened when the last target is smashed, it becomes a
// small trigger that takes the character in and wins the level.
#include "engine/core/Object.h"

class Player;

class GateScript : public drift::Behaviour {
public:
    static constexpr float kOpenSize = 0.5f;
    static constexpr float kAnimTime = 0.5f;

    bool isOpening = false;
    bool isHereAndGateOpen = false;

    void openDoor();

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;

private:
    void TakeIn(Player& player, bool withSound);
    void OnReport(drift::Collider2D& other, bool withSound);
    bool shrinking_ = false;
};
