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
#include "engine/core/Object.h"
#include "game/core/Event.h"
#include "game/core/Types.h"

#include <functional>
#include <memory>
#include <string>

// One kind of event: the game's multicast Event with every handler bound to its owner. A handler
// whose owner is gone is skipped and unsubscribes itself at the next raise.
template <class E> class EventChannel {
public:
    using Handler = std::function<void(const E&)>;
    using Token = typename Event<const E&>::Token;

    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    // Never 0, so 0 can mean "not subscribed".
    Token Subscribe(const drift::Object& owner, Handler handler) {
        auto token = std::make_shared<Token>(0);
        *token = event_.Subscribe([this, token, owner = drift::Ref<const drift::Object>(&owner),
                                   handler = std::move(handler)](const E& event) {
            if (owner)
                handler(event);
            else
                event_.Unsubscribe(*token);
        });
        return *token;
    }
    bool Unsubscribe(Token token) { return event_.Unsubscribe(token); }
    void Raise(const E& event) { event_.Invoke(event); }
    // Subscriptions not yet dropped (an owner's death is noticed at the next raise).
    std::size_t SubscriberCount() const { return event_.SubscriberCount(); }

private:
    Event<const E&> event_;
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

struct GameEvents {
    EventChannel<LevelStarted> levelStarted;
    EventChannel<LevelEnded> levelEnded;
    EventChannel<WalletChanged> walletChanged;
    EventChannel<AdvertResult> advertResult;
    EventChannel<ScreenOpened> screenOpened;
    EventChannel<ScreenClosed> screenClosed;
    EventChannel<Purchase> purchase;

    // The installed game's events; none in a scene built without the game (unit tests of a
    // single part), where raising is skipped.
    static GameEvents* Current();
};
