#pragma once
// Everything the game remembers about the player between runs, one settings key per value.
// Every get reads the settings store and every set writes it; nothing is cached here except
// the level record, so a value survives the process being killed right after it was set.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"
#include "game/data/DataLevel.h"
#include "game/data/DataTables.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct GameDataTables;

class PlayerDataManager : public drift::Behaviour {
public:
    // Raised by Profile when coins or keys change.
    drift::Event<TypeItem> actionUITop;

    // The tables the screens reach through this manager. SetTables keeps the bundle alive.
    const DataTexture* dataTexture = nullptr;
    const DataRewardEndGame* dataRewardEndGame = nullptr;
    const DataLuckyWheel* dataLuckyWheel = nullptr;
    void SetTables(std::shared_ptr<const GameDataTables> tables);
    const std::shared_ptr<const GameDataTables>& Tables() const { return tables_; }

    // Coins and keys.
    int GetGold();
    void SetGold(int count);
    int GetKey();
    void SetKey(int count);
    // Change the balance in one statement in the store (saturating at the 32-bit limits); the
    // new balance goes to `balance`. False, with the reason in the log, when the change could
    // not be stored.
    bool AddGold(int amount, int* balance = nullptr);
    bool AddKey(int amount, int* balance = nullptr);

    // Items.
    bool GetUnlockSkin(TypeEquipment type, int id);
    // Owns the item and equips it at once.
    void SetUnlockSkin(TypeEquipment type, int id);
    // Locks the item again; what is equipped does not change.
    void SetDelockSkin(TypeEquipment type, int id);
    // Owns the item and leaves what is equipped as it is (the starting items).
    void SetOwnedSkin(TypeEquipment type, int id);
    int GetIdEquipSkin(TypeEquipment type);
    void SetIdEquipSkin(TypeEquipment type, int id);
    int GetNumberWatchVideoSkin(TypeEquipment type, int id);
    void SetNumberWatchVideoSkin(TypeEquipment type, int id, int number);
    // One more video watched toward the item, counted in the store; the new count goes to
    // `count`. False (with the reason in the log) when it could not be stored.
    bool AddNumberWatchVideoSkin(TypeEquipment type, int id, int* count = nullptr);
    // Owned character looks (HAT 0 to 9), in increasing order.
    std::vector<int> GetAllUnlockSkin();

    // End-of-level rewards.
    int GetCurrentIndexRewardEndGame();
    void SetCurrentIndexRewardEndGame(int index);
    int GetProcessReceiveRewardEndGame();
    void SetProcessReceiveRewardEndGame(int number);

    // Lucky wheel.
    bool GetFreeSpin();
    void SetFreeSpin(bool isFree);
    std::string GetTimeLoginSpinFreeWheel();
    void SetTimeLoginSpinFreeWheel(const std::string& time);
    // Defaults to the wheel table's daily spin count.
    int GetNumberWatchDailyVideo();
    void SetNumberWatchDailyVideo(int number);
    std::string GetTimeLoginSpinVideo();
    void SetTimeLoginSpinVideo(const std::string& time);
    int GetNumberWatchVideoSpin();
    void SetNumberWatchVideoSpin(int count);
    // Counted in the store: one more spin made; one video spin less today (never below 0). The
    // new value goes to `stored`; false when it could not be stored.
    bool AddNumberWatchVideoSpin(int* stored = nullptr);
    bool UseDailyVideoSpin(int* left = nullptr);

    // Lobby gift.
    std::string GetTimeLoginOpenGift();
    void SetTimeLoginOpenGift(const std::string& time);

    // The key of a level (by build index) has been collected, once and for all: replaying the
    // level, from a retry or the level selector, never gives it again.
    bool GetKeyCollected(int level);
    void SetKeyCollected(int level);

    // Settings.
    bool GetSoundSetting();
    void SetSoundSetting(bool isOn);
    bool GetMusicSetting();
    void SetMusicSetting(bool isOn);
    bool GetViberateSetting();
    void SetViberateSetting(bool isOn);

    // Play counter: set to -1 when a rewarded video pays out.
    int GetNumberPlay();
    void SetNumberPlay(int num);

    // The level record: read from the store on the first call, then held in memory. A stored
    // text that is not a record gives a fresh record, not kept, and is set aside under
    // KEY_DATA_LEVEL_UNREADABLE so that a later store does not lose it. When the store could
    // not be read now, a fresh record is used and SetDataLevel stores nothing over the real one
    // until a read succeeds.
    DataLevel GetDataLevel();
    // Holds and stores the record, and raises the highest level reached to its level.
    void SetDataLevel(const DataLevel& dataLevel);
    int GetMaxLevelReached();

    // Stored keys.
    static constexpr const char* KEY_DATA_LEVEL = "DataLevel";
    static constexpr const char* KEY_DATA_LEVEL_UNREADABLE = "DataLevelUnreadable";
    static constexpr const char* KEY_DATA_MAX_LEVEL_REACHED = "DataMaxLevelReached";
    static constexpr const char* KEY_GOLD = "GOLD";
    static constexpr const char* KEY_KEY = "KEY";
    static constexpr const char* KEY_CURRENT_REWARD_END_GAME = "CurrentRewardEndGame";
    static constexpr const char* KEY_PROCESS_RECEIVE_END_GAME = "ProcessReceiveEndGame";
    static constexpr const char* KEY_FREE_SPIN = "FreeSpin";
    static constexpr const char* KEY_TIME_SPIN_FREE_WHEEL = "TimeSpinFreeWheel";
    static constexpr const char* KEY_NUMBER_WATCH_DAILY_VIDEO = "NumberWatchDailyVideo";
    static constexpr const char* KEY_TIME_LOGIN_SPIN_VIDEO = "TimeLoginSpinVideo";
    static constexpr const char* KEY_NUMBER_WATCH_VIDEO_SPIN = "NumberWatchVideoSpin";
    static constexpr const char* KEY_TIME_LOGIN_OPEN_GIFT = "TimeLoginOpenGift";
    static constexpr const char* KEY_SOUND_SETTING = "SoundSetting";
    static constexpr const char* KEY_MUSIC_SETTING = "MusicSetting";
    static constexpr const char* KEY_VIBERATE_SETTING = "ViberateSetting";
    static constexpr const char* KEY_NUMBER_PLAY = "NumberPlay";
    // "DataTypeSkinHAT3", "DataEquipSkinHAT", "DataNumberWatchVideoHAT3".
    static std::string KeyUnlockSkin(TypeEquipment type, int id);
    static std::string KeyEquipSkin(TypeEquipment type);
    static std::string KeyNumberWatchVideoSkin(TypeEquipment type, int id);
    // "DataKeyCollected7".
    static std::string KeyKeyCollected(int level);

    static constexpr int kCharacterLookCount = 10;

    // Queued saves are written before the app goes to the background and when the game ends.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void SetMaxLevelReached(int currentLevel);
    bool dataLevelUnread_ = false;

    std::shared_ptr<const GameDataTables> tables_;
    std::optional<DataLevel> dataLevel;
};
