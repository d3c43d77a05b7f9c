#pragma once
// The player's advert consent: whether adverts may be personalised. It is asked once, on a
// fresh install, before any advert SDK starts (PopupAdConsent), stored in the settings under
// "ads_consent" (1 personalised, 0 not), and handed to both advert SDKs and to analytics before
// they start and whenever it changes. A mobile build maps this onto the platform's consent SDK
// (docs/android.md).
#include "engine/core/Callback.h"

class AdConsent {
public:
    static constexpr const char* kKey = "ads_consent";

    static bool IsAnswered();
    // False until answered.
    static bool IsPersonalised();

    // Stores the answer and hands it to the SDKs and analytics; starts whatever waited for it.
    // The settings screen changes the consent through this (or AskAgain).
    static void Set(bool personalised);

    // Runs `then` once the consent is known, after handing it to the SDKs: at once when it is
    // stored, else when the player has answered the popup, which this opens. `then` is dropped
    // when its owner is destroyed first.
    static void WhenKnown(drift::Callback<void()> then);

    // Opens the popup again so the player can change the answer.
    static void AskAgain();

private:
    static void Apply(bool personalised);
};
