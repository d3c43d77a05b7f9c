#pragma once
// Vents and line teleporters: whatever slides into one is put on its partner at once and slides
// on with the velocity it had. What went through is marked just teleported (the character's and
// the box's isJustTeleported) and ignored by vents until its next floor cell, wall or gate.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

class Player;
class PushBox;

// The character, or a push box, that a vent may move; null for anything else.
struct Traveller {
    Player* player = nullptr;
    PushBox* box = nullptr;
    static Traveller Of(drift::Collider2D& other);
    bool justTeleported() const;
    void MoveTo(drift::Vec3 where) const; // and marks it just teleported
    drift::GameObject* object() const;
};

// What a vent or teleporter cell has just been sent. Its own contact with it begins in the step
// after the move, by when it may already touch the floor cell beyond, which clears its flag;
// reported in the same step, that floor would have the exit send it straight back.
class Arrivals {
public:
    void Expect(const Traveller& t) { expected_ = t.object(); }
    // True, once, for the contact that brings in what was sent here.
    bool IsArrival(drift::Collider2D& other);
    void Left(drift::Collider2D& other);

private:
    drift::Ref<drift::GameObject> expected_;
};

// A vent (tagged "Vent", a trigger). Child 0 is its idle look, child 1 its in-use look, shown on
// both ends while the character goes through. A vent without a destination is the far end of a
// one-way pair: it takes nothing anywhere.
class VentScript : public drift::Behaviour {
public:
    // How long a vent keeps its in-use look after the character has left it.
    static constexpr float kInUseAfter = 0.2f;

    drift::Ref<VentScript> destinationVent;
    drift::Vec3 destinationLocation{};
    drift::Color colorOfThis = drift::Color::White();

    void Start() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

    void ShowInUse(bool inUse);
    Arrivals arrivals;

private:
    drift::Routine IdleAgainLater();
};

// One cell of a line teleporter row (a trigger, tagged "Vent" so that the character may stop on
// it and shrinks into it). A cell without a destination (the longer row's extra cells) moves
// nothing.
class VentLineTeleport : public drift::Behaviour {
public:
    drift::Ref<VentLineTeleport> destinationVent;
    drift::Vec3 destinationLocation{};
    drift::Vec3 inVelocity{};

    Arrivals arrivals;

    void Start() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;
};

// A pair of line teleporter rows: child 0 holds the cells of the first row, child 1 those of the
// second, in order; cell i of one row leads to cell i of the other, for the indexes both have.
class LineTeleporterScript : public drift::Behaviour {
public:
    std::vector<drift::Ref<drift::GameObject>> col1, col2;
    std::vector<drift::Ref<drift::GameObject>> col1Arr, col2Arr;

    void Awake() override;
};
