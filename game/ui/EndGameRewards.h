#pragma once
// The chain of end-of-level prizes that the win screen, the reward popup and the chest of keys
// share: the current prize and the wins counted toward it (both stored by the player data), one
// won level counted, the chain moved on, and a prize given: its item, or its coins when the
// item is owned already.
#include "game/core/Types.h"
#include "game/data/DataTables.h"

#include <optional>
#include <string>

class PlayerDataManager;
class Profile;

namespace EndGameRewards {

// One won level counted toward the current prize.
struct Step {
    RewardEndGame reward;
    int index = 0;        // the prize's place in the table
    int wins = 0;         // wins counted toward it, this one included
    bool reached = false; // wins reached the prize's NumberWin; the stored count is back to 0
    float ratio = 0;      // wins / NumberWin, 1 when reached
    int percent = 0;      // the ratio as a whole percentage, truncated
};

// Counts one won level. A stored index at or past the end of the table starts the chain over
// (index 0 is stored). None when the table is empty.
std::optional<Step> CountWin(PlayerDataManager& data, const DataRewardEndGame& table);

// The next prize: index + 1, no wins counted.
void MoveOn(PlayerDataManager& data);

bool IsOwned(PlayerDataManager& data, const RewardEndGame& reward);
// What shows the prize: the coin icon when its item is owned, else the item's icon.
Sprite Icon(PlayerDataManager& data, const DataTexture& icons, const RewardEndGame& reward);

// Gives the prize: its coin replacement (under `source`) when the item is owned, else the item,
// unlocked and equipped. Returns the coins paid, 0 for an item.
int Grant(PlayerDataManager& data, Profile& profile, const RewardEndGame& reward,
          const std::string& source);

} // namespace EndGameRewards
