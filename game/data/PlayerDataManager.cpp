/*
 * Keeps the player's progress, balances, items and settings as single values in the shared
 * settings store, with accessors that add a key, a default for a missing value and, for flags, a
 * 0/1 encoding. Counters that grow or shrink go through the store's own add and raise operations,
 * so the code here never reads a value, changes it and writes it back. The level record takes a
 * longer path: it is JSON text, parsed on reading, held in memory, and guarded by a flag when the
 * store gave no answer. Storing that record also raises the highest level reached. SetTables
 * should run before the lucky wheel defaults are needed, since they come from its table when there
 * is one.
 */
#include "game/data/PlayerDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/data/DataTableLoader.h"
#include "game/data/ProgressSaveLoad.h"

#include <algorithm>

namespace {

drift::Settings& Store() {
    return drift::Settings::Main();
}

// A missing key gives the default, but a stored value other than 1 reads as false, whatever the
// default is.
bool GetBool(const char* key, bool defaultValue) {
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}
void SetBool(const char* key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

// Turns a store result into the bool the counting methods return; the key is used only for the log
// line.
bool Stored(drift::Settings::Result result, const std::string& key) {
    if (result == drift::Settings::Result::Stored) return true;
    drift::Log::Error("\"{}\" could not be counted in the store", key);
    return false;
}

} // namespace

// The three raw pointers point into the bundle that tables_ keeps alive, so they must be replaced
// together with it. A null bundle clears all three, and readers such as GetNumberWatchDailyVideo
// check for that.
void PlayerDataManager::SetTables(std::shared_ptr<const GameDataTables> tables) {
    tables_ = std::move(tables);
    dataTexture = tables_ ? &tables_->texture : nullptr;
    dataRewardEndGame = tables_ ? &tables_->rewardEndGame : nullptr;
    dataLuckyWheel = tables_ ? &tables_->luckyWheel : nullptr;
}

// The enumerator's name is part of the stored key, so renaming one, or changing a prefix, would
// leave values already saved under a key that is no longer read.
std::string PlayerDataManager::KeyUnlockSkin(TypeEquipment type, int id) {
    return "DataTypeSkin" + std::string(drift::EnumName(type)) + std::to_string(id);
}
std::string PlayerDataManager::KeyEquipSkin(TypeEquipment type) {
    return "DataEquipSkin" + std::string(drift::EnumName(type));
}
std::string PlayerDataManager::KeyNumberWatchVideoSkin(TypeEquipment type, int id) {
    return "DataNumberWatchVideo" + std::string(drift::EnumName(type)) + std::to_string(id);
}
std::string PlayerDataManager::KeyKeyCollected(int level) {
    return "DataKeyCollected" + std::to_string(level);
}

int PlayerDataManager::GetGold() {
    return Store().GetInt(KEY_GOLD, 0);
}
void PlayerDataManager::SetGold(int count) {
    Store().SetInt(KEY_GOLD, count);
}
bool PlayerDataManager::AddGold(int amount, int* balance) {
    return Store().AddInt(KEY_GOLD, amount, 0, balance) == drift::Settings::Result::Stored;
}
bool PlayerDataManager::AddKey(int amount, int* balance) {
    return Store().AddInt(KEY_KEY, amount, 0, balance) == drift::Settings::Result::Stored;
}
int PlayerDataManager::GetKey() {
    return Store().GetInt(KEY_KEY, 0);
}
void PlayerDataManager::SetKey(int count) {
    Store().SetInt(KEY_KEY, count);
}

bool PlayerDataManager::GetUnlockSkin(TypeEquipment type, int id) {
    return Store().GetInt(KeyUnlockSkin(type, id), 0) == 1;
}
// Writes two separate keys, ownership first and then the equipped id. Use SetOwnedSkin where the
// player's current choice must stay.
void PlayerDataManager::SetUnlockSkin(TypeEquipment type, int id) {
    Store().SetInt(KeyUnlockSkin(type, id), 1);
    SetIdEquipSkin(type, id);
}
void PlayerDataManager::SetDelockSkin(TypeEquipment type, int id) {
    Store().SetInt(KeyUnlockSkin(type, id), 0);
}
void PlayerDataManager::SetOwnedSkin(TypeEquipment type, int id) {
    Store().SetInt(KeyUnlockSkin(type, id), 1);
}
// -1 means nothing has been equipped for this type yet; 0 is a valid id, as the look ids start
// there.
int PlayerDataManager::GetIdEquipSkin(TypeEquipment type) {
    return Store().GetInt(KeyEquipSkin(type), -1);
}
void PlayerDataManager::SetIdEquipSkin(TypeEquipment type, int id) {
    Store().SetInt(KeyEquipSkin(type), id);
}
int PlayerDataManager::GetNumberWatchVideoSkin(TypeEquipment type, int id) {
    return Store().GetInt(KeyNumberWatchVideoSkin(type, id), 0);
}
void PlayerDataManager::SetNumberWatchVideoSkin(TypeEquipment type, int id, int number) {
    Store().SetInt(KeyNumberWatchVideoSkin(type, id), number);
}

bool PlayerDataManager::AddNumberWatchVideoSkin(TypeEquipment type, int id, int* count) {
    return Stored(Store().AddInt(KeyNumberWatchVideoSkin(type, id), 1, 0, count),
                  KeyNumberWatchVideoSkin(type, id));
}

// Asks the store once per look, so the result reflects what is saved at the moment of the call.
// With looks 0 and 3 owned it returns {0, 3}, and with none an empty list.
std::vector<int> PlayerDataManager::GetAllUnlockSkin() {
    std::vector<int> owned;
    for (int id = 0; id < kCharacterLookCount; ++id)
        if (GetUnlockSkin(TypeEquipment::HAT, id)) owned.push_back(id);
    drift::Log::Info("AllUnlockedSkin {}", owned.size());
    return owned;
}

int PlayerDataManager::GetCurrentIndexRewardEndGame() {
    return Store().GetInt(KEY_CURRENT_REWARD_END_GAME, 0);
}
void PlayerDataManager::SetCurrentIndexRewardEndGame(int index) {
    Store().SetInt(KEY_CURRENT_REWARD_END_GAME, index);
}
int PlayerDataManager::GetProcessReceiveRewardEndGame() {
    return Store().GetInt(KEY_PROCESS_RECEIVE_END_GAME, 0);
}
void PlayerDataManager::SetProcessReceiveRewardEndGame(int number) {
    Store().SetInt(KEY_PROCESS_RECEIVE_END_GAME, number);
}

// The default of 1 gives a new player a free spin before anything has been stored.
bool PlayerDataManager::GetFreeSpin() {
    return Store().GetInt(KEY_FREE_SPIN, 1) > 0;
}
void PlayerDataManager::SetFreeSpin(bool isFree) {
    SetBool(KEY_FREE_SPIN, isFree);
}
std::string PlayerDataManager::GetTimeLoginSpinFreeWheel() {
    return Store().GetString(KEY_TIME_SPIN_FREE_WHEEL, "");
}
void PlayerDataManager::SetTimeLoginSpinFreeWheel(const std::string& time) {
    Store().SetString(KEY_TIME_SPIN_FREE_WHEEL, time);
}
int PlayerDataManager::GetNumberWatchDailyVideo() {
    // Without a wheel table the default comes from a default-constructed DataLuckyWheel.
    // UseDailyVideoSpin picks its starting value the same way, and the two must agree or the first
    // spin would count down from a different number than the one read here.
    int daily = dataLuckyWheel ? dataLuckyWheel->NumberSpinDaily : DataLuckyWheel{}.NumberSpinDaily;
    return Store().GetInt(KEY_NUMBER_WATCH_DAILY_VIDEO, daily);
}
void PlayerDataManager::SetNumberWatchDailyVideo(int number) {
    Store().SetInt(KEY_NUMBER_WATCH_DAILY_VIDEO, number);
}
std::string PlayerDataManager::GetTimeLoginSpinVideo() {
    return Store().GetString(KEY_TIME_LOGIN_SPIN_VIDEO, "");
}
void PlayerDataManager::SetTimeLoginSpinVideo(const std::string& time) {
    Store().SetString(KEY_TIME_LOGIN_SPIN_VIDEO, time);
}
int PlayerDataManager::GetNumberWatchVideoSpin() {
    return Store().GetInt(KEY_NUMBER_WATCH_VIDEO_SPIN, 0);
}
void PlayerDataManager::SetNumberWatchVideoSpin(int count) {
    Store().SetInt(KEY_NUMBER_WATCH_VIDEO_SPIN, count);
}

bool PlayerDataManager::AddNumberWatchVideoSpin(int* stored) {
    return Stored(Store().AddInt(KEY_NUMBER_WATCH_VIDEO_SPIN, 1, 0, stored),
                  KEY_NUMBER_WATCH_VIDEO_SPIN);
}
bool PlayerDataManager::UseDailyVideoSpin(int* left) {
    const int daily =
        dataLuckyWheel ? dataLuckyWheel->NumberSpinDaily : DataLuckyWheel{}.NumberSpinDaily;
    int after = 0;
    // The subtraction starts from the daily count when the key is missing: with a daily count of
    // 5, the first use leaves 4.
    if (!Stored(Store().AddInt(KEY_NUMBER_WATCH_DAILY_VIDEO, -1, daily, &after),
                KEY_NUMBER_WATCH_DAILY_VIDEO))
        return false;
    // A spin paid after the last one was used (two videos in flight) leaves 0, not -1.
    if (after < 0 && !Stored(Store().RaiseInt(KEY_NUMBER_WATCH_DAILY_VIDEO, 0, daily, &after),
                             KEY_NUMBER_WATCH_DAILY_VIDEO))
        return false;
    // Reached only when every store step succeeded, so on failure the caller's variable keeps its
    // old value.
    if (left) *left = after;
    return true;
}

std::string PlayerDataManager::GetTimeLoginOpenGift() {
    return Store().GetString(KEY_TIME_LOGIN_OPEN_GIFT, "");
}
void PlayerDataManager::SetTimeLoginOpenGift(const std::string& time) {
    Store().SetString(KEY_TIME_LOGIN_OPEN_GIFT, time);
}

bool PlayerDataManager::GetKeyCollected(int level) {
    // The temporary key string lives until the end of the full expression, so the pointer from
    // c_str() stays valid during the call.
    return GetBool(KeyKeyCollected(level).c_str(), false);
}
void PlayerDataManager::SetKeyCollected(int level) {
    SetBool(KeyKeyCollected(level).c_str(), true);
}

bool PlayerDataManager::GetSoundSetting() {
    return GetBool(KEY_SOUND_SETTING, true);
}
void PlayerDataManager::SetSoundSetting(bool isOn) {
    SetBool(KEY_SOUND_SETTING, isOn);
}
bool PlayerDataManager::GetMusicSetting() {
    return GetBool(KEY_MUSIC_SETTING, true);
}
void PlayerDataManager::SetMusicSetting(bool isOn) {
    SetBool(KEY_MUSIC_SETTING, isOn);
}
bool PlayerDataManager::GetViberateSetting() {
    return GetBool(KEY_VIBERATE_SETTING, true);
}
void PlayerDataManager::SetViberateSetting(bool isOn) {
    SetBool(KEY_VIBERATE_SETTING, isOn);
}

int PlayerDataManager::GetNumberPlay() {
    return Store().GetInt(KEY_NUMBER_PLAY, 0);
}
void PlayerDataManager::SetNumberPlay(int num) {
    Store().SetInt(KEY_NUMBER_PLAY, num);
}

DataLevel PlayerDataManager::GetDataLevel() {
    if (dataLevel) return *dataLevel;
    // The optional keeps two cases apart: no value means the read failed, while an empty string
    // means no record is stored.
    const std::optional<std::string> stored = Store().TryGetString(KEY_DATA_LEVEL, "");
    if (!stored) {
        // Not "no record": the store did not answer. Play on from level 1 without storing.
        drift::Log::Warn("The level record cannot be read now; starting from level 1 and "
                         "leaving the stored record as it is");
        // Makes SetDataLevel test the store again before it writes. The fresh record is held in
        // memory, so later calls return it without another read.
        dataLevelUnread_ = true;
        dataLevel = DataLevel{};
        return *dataLevel;
    }
    const std::string& json = *stored;
    drift::Log::Info("PlayerDataManager GetDataLevel() datalevelJson {}", json);
    if (json.empty()) {
        dataLevel = DataLevel{};
        return *dataLevel;
    }
    if (auto record = DataLevel::FromJson(json)) {
        dataLevel = *record;
        return *dataLevel;
    }
    drift::Log::Warn(
        "Stored level record is unreadable; kept it as \"{}\" and started from level 1",
        KEY_DATA_LEVEL_UNREADABLE);
    // The text is copied aside before returning because the next SetDataLevel overwrites
    // KEY_DATA_LEVEL. dataLevel stays empty here, so each further call reads and parses the text
    // again until a record is set.
    Store().SetString(KEY_DATA_LEVEL_UNREADABLE, json);
    return DataLevel{};
}

void PlayerDataManager::SetDataLevel(const DataLevel& record) {
    // Memory is updated before the store is tried, so GetDataLevel returns the new record even
    // when the write below is skipped.
    dataLevel = record;
    if (dataLevelUnread_) {
        // Only once the stored record can be read is it safe to replace.
        if (!Store().TryGetString(KEY_DATA_LEVEL, "")) {
            drift::Log::Warn("Level record not stored: the stored one still cannot be read");
            // Leaves before the highest level is raised too; the flag stays set, so the next
            // SetDataLevel tries again.
            return;
        }
        dataLevelUnread_ = false;
    }
    Store().SetString(KEY_DATA_LEVEL, record.ToJson());
    SetMaxLevelReached(record.level);
}

int PlayerDataManager::GetMaxLevelReached() {
    return Store().GetInt(KEY_DATA_MAX_LEVEL_REACHED, 1);
}

void PlayerDataManager::SetMaxLevelReached(int currentLevel) {
    // Only ever moves the value up, counting a missing one as 1: after reaching level 7, storing a
    // record for level 3 leaves 7.
    Store().RaiseInt(KEY_DATA_MAX_LEVEL_REACHED, currentLevel, 1);
}

void PlayerDataManager::OnApplicationPause(bool paused) {
    // Only going to the background flushes; coming back has nothing to write.
    if (paused) ProgressSaveLoad::Flush();
}

void PlayerDataManager::OnDestroy() {
    ProgressSaveLoad::Flush();
}
