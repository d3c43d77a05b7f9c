/*
 * Passes wallet reads and changes through to the player data, after its constructor has filled in
 * the starting items. Both add methods take the same path: the store applies the amount and
 * reports the new balance, a failure is logged and ends the call with false, and a success is
 * announced only once it is stored.
 */
#include "game/data/Profile.h"

#include "game/core/GameEvents.h"
#include "game/data/PlayerDataManager.h"

#include "engine/core/Log.h"

Profile::Profile(PlayerDataManager& playerData) : playerData_(playerData) {
    if (!playerData_.GetUnlockSkin(TypeEquipment::HAT, 0))
        playerData_.SetUnlockSkin(TypeEquipment::HAT, 0);
    // An id of -1 means no hat is equipped. Any other id is left alone, so an earlier choice
    // survives.
    if (playerData_.GetIdEquipSkin(TypeEquipment::HAT) == -1)
        playerData_.SetIdEquipSkin(TypeEquipment::HAT, 0);
    // The body every character starts with is the player's too, so no gift or prize hands it
    // out again; owning it changes nothing the player has chosen to wear.
    if (!playerData_.GetUnlockSkin(TypeEquipment::SKIN, 0))
        playerData_.SetOwnedSkin(TypeEquipment::SKIN, 0);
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
    // With no current GameEvents the change stays stored and goes unannounced; the add methods
    // still return true.
    if (GameEvents* events = GameEvents::Current())
        events->walletChanged.Raise({item, change, balance, reason});
}
} // namespace

bool Profile::AddGold(int goldBonus, const std::string& analytic) {
    int balance = 0;
    if (!playerData_.AddGold(goldBonus, &balance)) {
        drift::Log::Error("{} coins ({}) could not be stored", goldBonus, analytic);
        return false;
    }
    playerData_.actionUITop.Invoke(TypeItem::Coin);
    RaiseWalletChanged(TypeItem::Coin, goldBonus, balance, analytic);
    return true;
}

bool Profile::AddKey(int amount, const std::string& analytic) {
    int balance = 0;
    if (!playerData_.AddKey(amount, &balance)) {
        drift::Log::Error("{} keys ({}) could not be stored", amount, analytic);
        return false;
    }
    // An amount of 1 reaches both the top bar and walletChanged; 3 or -1 skips the first but still
    // raises the second.
    if (amount == 1) playerData_.actionUITop.Invoke(TypeItem::Key);
    RaiseWalletChanged(TypeItem::Key, amount, balance, analytic);
    return true;
}
