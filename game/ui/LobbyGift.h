#pragma once
// When the lobby's free gift can be claimed: the first gift ever (no time stored), or again
// once kWaitSeconds have passed since the last one was paid. The time is stored when a gift is
// paid, so neither a relaunch nor quick taps bring another one sooner.
class PlayerDataManager;

namespace LobbyGift {

constexpr long long kWaitSeconds = 600;

// No gift has ever been paid.
bool IsFirst(PlayerDataManager& data);
// Seconds until the next gift can be claimed; 0 when one can be claimed now. A stored time
// ahead of the clock (the clock was set back) counts from that time.
long long SecondsUntilNext(PlayerDataManager& data);

} // namespace LobbyGift
