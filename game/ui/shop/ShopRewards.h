#pragma once
// What the shop and the wheel tell the player and the rest of the game when an item changes
// hands.
#include "game/core/Types.h"

namespace ShopRewards {

// Presents a prize already granted through the reward popup (its LUCKY_WHEEL mode): the item, or
// its coins when it is owned. A popup already open keeps its own prize.
void ShowPrize(const RewardEndGame& reward);

// The game event of a bought item: paid with "coin", "video" or "spin".
void RaisePurchase(TypeEquipment type, int id, const char* paidWith, int price);

} // namespace ShopRewards
