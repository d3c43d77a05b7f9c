#pragma once
// What a presentation figure can be asked to do, and the animation parameter each action is
// kept under: every value's name is also the name of an animation parameter.
#include "engine/core/EnumNames.h"

enum class CharacterAction {
    Attack = 0,
    Tremble = 1,
    Victory = 2,
    Run = 3,
    Idle = 4,
    Die = 5,
    Action = 6,
    Skill = 7,
    Taunt = 8,
    TauntOption = 9,
    Jumping = 10,
    StartJump = 11,
    IsTauntAfterAttack = 12,
    VictoryAction = 13,
    IsLoopVictory = 14,
    RandomValue = 15,
    Jump = 16,
};
constexpr int kCharacterActionCount = 17;

constexpr auto EnumNamesOf(CharacterAction) {
    using A = CharacterAction;
    return drift::EnumNameTable<A>({{A::Attack, "Attack"},
                                    {A::Tremble, "Tremble"},
                                    {A::Victory, "Victory"},
                                    {A::Run, "Run"},
                                    {A::Idle, "Idle"},
                                    {A::Die, "Die"},
                                    {A::Action, "Action"},
                                    {A::Skill, "Skill"},
                                    {A::Taunt, "Taunt"},
                                    {A::TauntOption, "TauntOption"},
                                    {A::Jumping, "Jumping"},
                                    {A::StartJump, "StartJump"},
                                    {A::IsTauntAfterAttack, "IsTauntAfterAttack"},
                                    {A::VictoryAction, "VictoryAction"},
                                    {A::IsLoopVictory, "IsLoopVictory"},
                                    {A::RandomValue, "RandomValue"},
                                    {A::Jump, "Jump"}});
}

// The animator's key of an action's parameter, hashed on first use and kept for later calls,
// so that figures setting parameters every frame never hash a name again.
class CharacterAnimatorHashedKey {
public:
    static int ToAnimatorHashedKey(CharacterAction action);
    // How many keys have been hashed so far (each at most once per run).
    static int CachedCount();
};
