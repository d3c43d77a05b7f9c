#pragma once
// Counts the level's targets and lives. The level manager asks it every in-game frame whether
// the level is lost and lets it open the exit once every target is smashed.
#include "engine/core/Object.h"

class GateScript;

class ScoreManager : public drift::Behaviour {
public:
    int scoreToEndOfThisLevel = 0;
    int currentScore = 0;
    int lifeBeginning = 1;
    int lifeLeft = 1;
    bool isDoorOpened = false;
    // The exit gate; found in the level when not wired.
    drift::Ref<GateScript> gate;

    void receiveDamage();
    void IncreaseScore();
    void checkGateAndOpen();
    bool checkLoseLevel() const;

    void Start() override;
};
