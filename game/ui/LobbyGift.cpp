/*
 * Works out the wait for the next lobby gift from one stored time.
 */
#include "game/ui/LobbyGift.h"

#include "game/core/Helper.h"
#include "game/data/PlayerDataManager.h"

#include <algorithm>

namespace LobbyGift {

bool IsFirst(PlayerDataManager& data) {
    return !Helper::ParseDateTime(data.GetTimeLoginOpenGift());
}

long long SecondsUntilNext(PlayerDataManager& data) {
    const auto since = Helper::SecondsSince(data.GetTimeLoginOpenGift());
    if (!since) return 0;
    // With 250 seconds passed, 600 - 250 = 350 remain; after 600 the max holds it at 0.
    return std::max(0LL, kWaitSeconds - *since);
}

} // namespace LobbyGift
