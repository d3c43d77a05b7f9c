/*
 * Counts won levels toward the current prize and pays prizes out, with all progress kept in
 * PlayerDataManager and none here. When a prize is reached, CountWin zeroes the stored count but
 * leaves the stored index alone, so MoveOn has to run before the next win or that win counts
 * toward the same prize again. Grant touches neither value.
 */
#include "game/ui/EndGameRewards.h"

#include "engine/core/Log.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"

#include <algorithm>

namespace EndGameRewards {

std::optional<Step> CountWin(PlayerDataManager& data, const DataRewardEndGame& table) {
    const int size = static_cast<int>(table.Datas.size());
    if (size == 0) return std::nullopt;
    Step step;
    step.index = data.GetCurrentIndexRewardEndGame();
    if (step.index < 0 || step.index >= size) {
        step.index = 0;
        data.SetCurrentIndexRewardEndGame(0);
    }
    step.reward = table.Datas[static_cast<std::size_t>(step.index)];
    // At least 1, so an entry with NumberWin 0 is reached by its first win and the divisions below
    // never divide by zero.
    const int needed = std::max(1, step.reward.NumberWin);
    step.wins = data.GetProcessReceiveRewardEndGame() + 1;
    step.reached = step.wins >= needed;
    data.SetProcessReceiveRewardEndGame(step.reached ? 0 : step.wins);
    // Capped because a stored count can exceed the target if the table's number is lower than
    // before: 6 wins of 4 give ratio 1 and 100 percent, not 150.
    const int counted = std::min(step.wins, needed);
    step.ratio = static_cast<float>(counted) / static_cast<float>(needed);
    // In whole numbers, so 2 of 3 reads 66 and never 66.99 rounded either way.
    step.percent = counted * 100 / needed;
    return step;
}

void MoveOn(PlayerDataManager& data) {
    data.SetProcessReceiveRewardEndGame(0);
    // This may store an index equal to the table's size; the next CountWin turns it back to 0.
    data.SetCurrentIndexRewardEndGame(data.GetCurrentIndexRewardEndGame() + 1);
}

bool IsOwned(PlayerDataManager& data, const RewardEndGame& reward) {
    return data.GetUnlockSkin(reward.Type, reward.Id);
}

Sprite Icon(PlayerDataManager& data, const DataTexture& icons, const RewardEndGame& reward) {
    return IsOwned(data, reward) ? icons.IconCoin : icons.GetIcon(reward.Type, reward.Id);
}

int Grant(PlayerDataManager& data, Profile& profile, const RewardEndGame& reward,
          const std::string& source) {
    if (IsOwned(data, reward)) {
        profile.AddGold(reward.NumberCoinReplace, source);
        drift::Log::Info("Prize {} {} is owned: {} coins", drift::EnumName(reward.Type), reward.Id,
                         reward.NumberCoinReplace);
        return reward.NumberCoinReplace;
    }
    data.SetUnlockSkin(reward.Type, reward.Id);
    drift::Log::Info("Prize {} {} unlocked", drift::EnumName(reward.Type), reward.Id);
    return 0;
}

} // namespace EndGameRewards
