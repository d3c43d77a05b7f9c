#pragma once
// The wallet: coins and keys through the player data, with the change event the top bar
// listens to. Balances are not checked here; callers test GetGold or GetKey before spending.
#include <string>

class PlayerDataManager;

class Profile {
public:
    // Makes sure the first character look and the starting body skin (SKIN 0) are owned and
    // that some look is equipped.
    explicit Profile(PlayerDataManager& playerData);

    int GetGold();
    int GetKey();
    int GetNumberPlay();
    void SetNumberPlay(int num);

    // `analytic` names where the coins came from or went to at the call site. The change is
    // made in one statement in the store; false (no event, nothing changed) when it could not
    // be stored, so a caller never reports a payout that is not there.
    bool AddGold(int goldBonus, const std::string& analytic);
    // Only a single added key is announced: the top bar animates exactly that.
    bool AddKey(int amount, const std::string& analytic);

private:
    PlayerDataManager& playerData_;
};
