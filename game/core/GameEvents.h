#pragma once
// Typed game events: what happened in the game, for the parts that react to it (analytics,
// sound, the shell) without the place where it happened calling each of them. A new screen or
// service subscribes; nothing else changes.
//
// Events are raised on the main thread and reach every subscriber at once, in the order they
// subscribed. A subscription belongs to an owner and is dropped when the owner is destroyed, so
// a handler may capture its owner's `this`. A handler may subscribe or unsubscribe while an
// event is raised: one removed is not called afterwards, one added hears the next raise.
//
//   events.levelEnded.Subscribe(*this, [this](const LevelEnded& e) { ... });
#include "engine/core/Event.h"
#include "game/core/Types.h"

#include <string>
#include <utility>

// One kind of event: the engine's owner-bound Event carrying an E, under the names the game's
// services use. A handler whose owner is gone is never called again and is dropped.
template <class E> class EventChannel {
public:
    using Token = typename drift::Event<const E&>::Id;

    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    // Never 0, so 0 can mean "not subscribed".
    template <class O, class F> Token Subscribe(const O& owner, F&& handler) {
        return event_.AddListener(owner, std::forward<F>(handler));
    }
    bool Unsubscribe(Token token) { return event_.RemoveListener(token); }
    void Raise(const E& event) { event_.Invoke(event); }
    // Subscriptions whose owners are alive.
    std::size_t SubscriberCount() const { return event_.listenerCount(); }

private:
    drift::Event<const E&> event_;
};

// The player pressed play: `level` is the level record's level, `displayLevel` the shown one.
struct LevelStarted {
    int level = 0;
    int displayLevel = 0;
};

// A level ended with a decided result, before the record moves on after a win.
struct LevelEnded {
    int level = 0;
    int displayLevel = 0;
    LevelResult result = LevelResult::NotDecided;
};

// The player reset the level being played (the in-game bar's reset), before it reloads.
struct LevelReset {
    int level = 0;
    int displayLevel = 0;
};

// A hint or a skip of the level being played was bought. `paidWith` is "coin" or "video".
struct HelpBought {
    enum class Kind { Hint, Skip };
    Kind kind = Kind::Hint;
    int level = 0;
    std::string paidWith;
};

// Coins or keys were added (or spent, with a negative change). `reason` names the call site.
struct WalletChanged {
    TypeItem item = TypeItem::Coin;
    int change = 0;
    int balance = 0;
    std::string reason;
};

enum class AdvertKind { Rewarded, Interstitial, Banner };

// An answer about an advert the game asked for.
struct AdvertResult {
    enum class Outcome {
        Shown,      // the advert is on screen (for a rewarded request, maybe an interstitial)
        NoInternet, // nothing was asked of the network
        NotReady,   // no advert of the kind (nor its fallback) was ready
        PaidOut,    // a rewarded advert paid `amount`; the caller's handler runs next
    };
    AdvertKind kind = AdvertKind::Rewarded;
    std::string placement;
    Outcome outcome = Outcome::Shown;
    int amount = 0;
};

// A screen or popup (its object's name) was shown or hidden through UICanvas::Show.
struct ScreenOpened {
    std::string screen;
};
struct ScreenClosed {
    std::string screen;
};

// An item of the shop was bought. `paidWith` is "coin", "video" or "spin".
struct Purchase {
    TypeEquipment type = TypeEquipment::HAT;
    int id = 0;
    std::string paidWith;
    int price = 0;
};

// A lucky wheel spin was started: free or paid by a video, the slot it lands on and what the
// slot holds ("GOLD" with `amount` coins, or "HAT", "SKIN", "PET" item `id`).
struct WheelSpun {
    bool isFree = false;
    int slot = 0;
    std::string prize;
    int id = 0;
    int amount = 0;
};

struct GameEvents {
    EventChannel<LevelStarted> levelStarted;
    EventChannel<LevelEnded> levelEnded;
    EventChannel<LevelReset> levelReset;
    EventChannel<HelpBought> helpBought;
    EventChannel<WalletChanged> walletChanged;
    EventChannel<AdvertResult> advertResult;
    EventChannel<ScreenOpened> screenOpened;
    EventChannel<ScreenClosed> screenClosed;
    EventChannel<Purchase> purchase;
    EventChannel<WheelSpun> wheelSpun;

    // The installed game's events; none in a scene built without the game (unit tests of a
    // single part), where raising is skipped.
    static GameEvents* Current();
};
