/*
 * Hands a won prize to the main UI's reward popup and a purchase to the game's event listeners;
 * without a receiver, either call does nothing.
 */
#include "game/ui/shop/ShopRewards.h"

#include "game/core/GameEvents.h"
#include "game/ui/UiController.h"

namespace ShopRewards {

void ShowPrize(const RewardEndGame& reward) {
    if (auto* ui = UiController::Main()) ui->OpenPopupReward(reward, TypeDialogReward::LUCKY_WHEEL);
}

void RaisePurchase(TypeEquipment type, int id, const char* paidWith, int price) {
    if (GameEvents* events = GameEvents::Current())
        events->purchase.Raise({type, id, paidWith, price});
}

} // namespace ShopRewards
