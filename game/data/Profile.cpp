#include "game/data/Profile.h"

#include "game/core/GameEvents.h"
#include "game/data/PlayerDataManager.h"

Profile::Profile(PlayerDataManager& playerData) : playerData_(playerData) {
    if (!playerData_.GetUnlockSkin(TypeEquipment::HAT, 0))
        playerData_.SetUnlockSkin(TypeEquipment::HAT, 0);
    if (playerData_.GetIdEquipSkin(TypeEquipment::HAT) == -1)
        playerData_.SetIdEquipSkin(TypeEquipment::HAT, 0);
}

int Profile::GetGold() {
    return playerData_.GetGold();
}
int Profile::GetKey() {
    return playerData_.GetKey();
}
int Profile::GetNumberPlay() {
    return playerData_.GetNumberPlay();
}
void Profile::SetNumberPlay(int num) {
    playerData_.SetNumberPlay(num);
}

namespace {
void RaiseWalletChanged(TypeItem item, int change, int balance, const std::string& reason) {
    if (GameEvents* events = GameEvents::Current())
        events->walletChanged.Raise({item, change, balance, reason});
}
} // namespace

void Profile::AddGold(int goldBonus, const std::string& analytic) {
    playerData_.SetGold(playerData_.GetGold() + goldBonus);
    playerData_.actionUITop.Invoke(TypeItem::Coin);
    RaiseWalletChanged(TypeItem::Coin, goldBonus, playerData_.GetGold(), analytic);
}

void Profile::AddKey(int amount, const std::string& analytic) {
    playerData_.SetKey(playerData_.GetKey() + amount);
    if (amount == 1) playerData_.actionUITop.Invoke(TypeItem::Key);
    RaiseWalletChanged(TypeItem::Key, amount, playerData_.GetKey(), analytic);
}
