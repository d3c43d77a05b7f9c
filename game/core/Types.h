#pragma once
// Types shared across the game. Values are stored and compared as integers, so the numbers
// given here must never change.
#include <string_view>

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

constexpr std::string_view TypeEquipmentName(TypeEquipment type) {
    switch (type) {
    case TypeEquipment::HAT:
        return "HAT";
    case TypeEquipment::SKIN:
        return "SKIN";
    case TypeEquipment::PET:
        return "PET";
    case TypeEquipment::SKILL:
        return "SKILL";
    }
    return "";
}

constexpr std::string_view LevelTypeName(LevelType type) {
    switch (type) {
    case LevelType::Bonus:
        return "Bonus";
    case LevelType::Tutorial:
        return "Tutorial";
    case LevelType::NormalLevel:
        return "NormalLevel";
    }
    return "";
}

constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
    case GameState::LOBBY:
        return "LOBBY";
    case GameState::REVIVE:
        return "REVIVE";
    case GameState::IN_GAME:
        return "IN_GAME";
    case GameState::END_GAME:
        return "END_GAME";
    }
    return "";
}

constexpr std::string_view LevelResultName(LevelResult result) {
    switch (result) {
    case LevelResult::NotDecided:
        return "NotDecided";
    case LevelResult::Win:
        return "Win";
    case LevelResult::Lose:
        return "Lose";
    }
    return "";
}

constexpr std::string_view MovingDirectionName(MovingDirection direction) {
    switch (direction) {
    case MovingDirection::STAY:
        return "STAY";
    case MovingDirection::LEFT:
        return "LEFT";
    case MovingDirection::RIGHT:
        return "RIGHT";
    case MovingDirection::UP:
        return "UP";
    case MovingDirection::DOWN:
        return "DOWN";
    }
    return "";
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
