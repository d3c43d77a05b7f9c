#pragma once
// Loads the authored tables from the assets folder and checks them, each on its own and against
// each other. Any broken table is a DataTableError naming the file, line and column.
#include "game/data/DataTables.h"
#include "game/data/JsonSource.h"

#include <filesystem>
#include <optional>
#include <string>

struct GameDataTables {
    DataTexture texture;
    DataTextureSkin textureSkin;
    DataShopSkin shopSkin;
    DataRewardEndGame rewardEndGame;
    DataLuckyWheel luckyWheel;
    DataNotification notification;
};

// The table files, relative to the assets folder. Icon paths inside them are relative to the
// assets folder too.
namespace DataTableFiles {
inline constexpr const char* Texture = "data/textures.json";
inline constexpr const char* TextureSkin = "data/texture_skins.json";
inline constexpr const char* ShopSkin = "data/shop.json";
inline constexpr const char* RewardEndGame = "data/reward_end_game.json";
inline constexpr const char* LuckyWheel = "data/lucky_wheel.json";
inline constexpr const char* Notification = "data/notifications.json";
} // namespace DataTableFiles

class DataTableLoader {
public:
    static constexpr int kHatCount = 10; // HAT 0 to 9 are the character looks
    static constexpr int kMaxPets = 6;   // pet templates PET_1 to PET_6
    static constexpr int kWheelSlices = 8;
    static constexpr int kWheelBarSpins = 20; // the milestone bar spans 20 spins
    static constexpr std::size_t kMaxTableBytes = 1024 * 1024;

    // Every table, checked against the others. With checkPictures, every picture a table names
    // must exist in the assets folder too: an authoring check for tools and tests; the game
    // itself draws nothing for a missing picture.
    static GameDataTables LoadAll(const std::filesystem::path& assetsFolder,
                                  bool checkPictures = false);
    // As LoadAll without the picture check, but each table on its own: a broken table is
    // logged as an error and left empty while the others load. Nothing when no table loaded.
    static std::optional<GameDataTables> TryLoadAll(const std::filesystem::path& assetsFolder);

    // One table from its text; `file` names it in errors. With an assets folder, every picture
    // the table names must exist there. Tables that name items check the ids against `items`.
    static DataTexture ParseDataTexture(std::string text, const std::string& file,
                                        const std::filesystem::path& assetsFolder = {});
    static DataTextureSkin ParseDataTextureSkin(std::string text, const std::string& file,
                                                const DataTexture& items,
                                                const std::filesystem::path& assetsFolder = {});
    static DataLuckyWheel ParseDataLuckyWheel(std::string text, const std::string& file,
                                              const DataTexture& items);
    // With a wheel, every item the shop offers through the wheel must be winnable on it.
    static DataShopSkin ParseDataShopSkin(std::string text, const std::string& file,
                                          const DataTexture& items,
                                          const DataLuckyWheel* wheel = nullptr);
    static DataRewardEndGame ParseDataRewardEndGame(std::string text, const std::string& file,
                                                    const DataTexture& items);
    static DataNotification ParseDataNotification(std::string text, const std::string& file);
};
