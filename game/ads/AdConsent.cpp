/*
 * Keeps one stored answer and passes it on. Set writes it to the settings, hands it over through
 * Apply and only then tells the popup, so work held back by WhenKnown starts with the consent
 * already in place.
 */
#include "game/ads/AdConsent.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "game/ui/PopupAdConsent.h"
#include "platform/Services.h"

bool AdConsent::IsAnswered() {
    // The key's presence is tested, not its value: GetInt's default of 0 would make an unasked
    // player look like one who refused.
    return drift::Settings::Main().HasKey(kKey);
}

bool AdConsent::IsPersonalised() {
    return drift::Settings::Main().GetInt(kKey, 0) == 1;
}

void AdConsent::Apply(bool personalised) {
    GameContext* context = GameContext::Current();
    if (!context) return;
    drift::platform::Services& services = context->services;
    services.ads->SetConsent(personalised);
    services.appOpenAds->SetConsent(personalised);
    services.analytics->SetAdPersonalization(personalised);
}

void AdConsent::Set(bool personalised) {
    drift::Settings::Main().SetInt(kKey, personalised ? 1 : 0);
    drift::Log::Info("Advert consent: {}", personalised ? "personalised" : "not personalised");
    Apply(personalised);
    if (PopupAdConsent* popup = PopupAdConsent::Find()) popup->Answered();
}

void AdConsent::WhenKnown(drift::Callback<void()> then) {
    if (IsAnswered()) {
        Apply(IsPersonalised());
        then();
        return;
    }
    PopupAdConsent::Open().Wait(std::move(then));
}

void AdConsent::AskAgain() {
    PopupAdConsent::Open();
}
