#pragma once
// Types shared across the game. Values are stored and compared as integers, so the numbers
// given here must never change.
#include "engine/core/EnumNames.h"

// The states of the game's state machine.
enum class GameState { LOBBY = 0, REVIVE = 1, IN_GAME = 2, END_GAME = 3 };

enum class LevelResult { NotDecided = 0, Win = 1, Lose = 2 };

// Carried in the level record only.
enum class LevelType { Bonus = 0, Tutorial = 1, NormalLevel = 2 };

// A swipe, an enemy move, a bullet or a hint step.
enum class MovingDirection { STAY = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };

// LEFT turns counter-clockwise, RIGHT clockwise.
enum class RotateDirection { LEFT = 0, RIGHT = 1 };

// The kind of a cosmetic item. The names are part of the stored item keys.
enum class TypeEquipment { HAT = 0, SKIN = 1, PET = 2, SKILL = 3 };

constexpr int kTypeEquipmentCount = 4;

// What changed in the wallet.
enum class TypeItem { Coin = 0, Key = 1 };

// LUCKY_WHEEL: the prize was already granted; END_GAME: taken through a video, or lost.
enum class TypeDialogReward { LUCKY_WHEEL = 0, END_GAME = 1 };

// The immediate answer of a rewarded-video request.
enum class RewardAdStatus {
    NoInternet = 0,
    ShowVideoReward = 1,
    ShowInterstitialReward = 2,
    NoVideoNoInterstitialReward = 3
};

// Names of the values, as logs and stored keys spell them (see engine/core/EnumNames.h).
constexpr auto EnumNamesOf(GameState) {
    return drift::EnumNameTable<GameState>({{GameState::LOBBY, "LOBBY"},
                                            {GameState::REVIVE, "REVIVE"},
                                            {GameState::IN_GAME, "IN_GAME"},
                                            {GameState::END_GAME, "END_GAME"}});
}
constexpr auto EnumNamesOf(LevelResult) {
    return drift::EnumNameTable<LevelResult>({{LevelResult::NotDecided, "NotDecided"},
                                              {LevelResult::Win, "Win"},
                                              {LevelResult::Lose, "Lose"}});
}
constexpr auto EnumNamesOf(LevelType) {
    return drift::EnumNameTable<LevelType>({{LevelType::Bonus, "Bonus"},
                                            {LevelType::Tutorial, "Tutorial"},
                                            {LevelType::NormalLevel, "NormalLevel"}});
}
constexpr auto EnumNamesOf(MovingDirection) {
    return drift::EnumNameTable<MovingDirection>({{MovingDirection::STAY, "STAY"},
                                                  {MovingDirection::LEFT, "LEFT"},
                                                  {MovingDirection::RIGHT, "RIGHT"},
                                                  {MovingDirection::UP, "UP"},
                                                  {MovingDirection::DOWN, "DOWN"}});
}
// Part of the stored item keys: never change these.
constexpr auto EnumNamesOf(TypeEquipment) {
    return drift::EnumNameTable<TypeEquipment>({{TypeEquipment::HAT, "HAT"},
                                                {TypeEquipment::SKIN, "SKIN"},
                                                {TypeEquipment::PET, "PET"},
                                                {TypeEquipment::SKILL, "SKILL"}});
}

// One prize of a reward chain: the item, the steps that earn it and the coins paid instead
// when the item is already owned.
struct RewardEndGame {
    TypeEquipment Type = TypeEquipment::HAT;
    int Id = 0;
    int NumberWin = 1;
    int NumberCoinReplace = 0;

    bool operator==(const RewardEndGame&) const = default;
};
