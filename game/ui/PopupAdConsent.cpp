/*
 * Asks the player whether adverts may be personalised and holds callbacks until there is an
 * answer. Open shows the existing popup or builds one. The yes and no buttons only pass the choice
 * to AdConsent and do not close anything themselves; Answered hides the popup and then runs the
 * callbacks waiting in waiting_.
 */
#include "game/ui/PopupAdConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdConsent.h"
#include "game/core/GameContext.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "platform/Services.h"

PopupAdConsent* PopupAdConsent::Find() {
    // Inactive objects are searched too: an answered popup is only deactivated, and missing it
    // would make Open build a second one.
    return drift::FindObjectOfType<PopupAdConsent>(true);
}

PopupAdConsent& PopupAdConsent::Open() {
    PopupAdConsent* popup = Find();
    if (!popup) popup = &Build();
    popup->gameObject().SetActive(true);
    return *popup;
}

bool PopupAdConsent::isShow() const {
    return gameObject().activeSelf();
}

void PopupAdConsent::Answered() {
    // Hidden before the callbacks run, so one that checks isShow finds it closed and one that
    // opens it again is not undone afterwards.
    gameObject().SetActive(false);
    // The callbacks are moved to a local list first. One that leads to a new entry in waiting_
    // then cannot disturb the loop, and the new entry waits for the next answer.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& then : waiting)
        then();
}

void PopupAdConsent::OnClickBtnYes() {
    AdConsent::Set(true);
    UiSound::Button();
}

void PopupAdConsent::OnClickBtnNo() {
    AdConsent::Set(false);
    UiSound::Button();
}

// Opening the privacy page is not an answer, so the popup stays up and the callbacks keep waiting.
void PopupAdConsent::OnClickBtnPrivacy() {
    if (GameContext* context = GameContext::Current()) {
        const std::string& url = context->services.settings.Get("privacy_url");
        if (!context->services.urls->Open(url)) drift::Log::Warn("The privacy page could not be opened");
    }
    UiSound::Button();
}

PopupAdConsent& PopupAdConsent::Build() {
    using namespace UiWidgets;
    // Paired with EndBatch near the end; an early return added between them would leave the batch
    // open.
    drift::Engine::Get().BeginBatch();
    drift::GameObject* root = RootCanvas("PopupAdConsent", kOrder);
    // The popup outlives a scene change, and with it the callbacks still waiting for an answer.
    root->DontDestroyOnLoad();
    // The dim takes every tap around the panel; only an answer closes the popup.
    drift::CreateDimmedBackground(*root, 0.7f, "Dim");
    drift::GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, 0}, {940, 1160}});
    AddImage(panel, "art/ui/panel.svg", kWhite, true)->preserveAspect = false;
    Label(panel, "Title", {{0.5f, 1}, {0, -110}, {860, 110}}, "YOUR ADVERTS", 72, kInk);
    Label(panel, "Text", {{0.5f, 1}, {0, -370}, {820, 380}},
          "Drift is free thanks to adverts. May our advert partners use data from this device "
          "to choose adverts that suit you? You can change this at any time in the settings.",
          44, kInk)
        ->bold = false;

    auto* popup = root->AddComponent<PopupAdConsent>();
    drift::Button* yes = MakeButton(panel, "BtnYes", {{0.5f, 0}, {0, 470}, {720, 140}},
                                    "art/ui/button_primary.svg");
    Label(&yes->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {680, 110}}, "YES, PERSONALISE", 54,
          kWhite);
    drift::Button* no = MakeButton(panel, "BtnNo", {{0.5f, 0}, {0, 300}, {720, 140}},
                                   "art/ui/button_secondary.svg");
    Label(&no->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {680, 110}}, "NO, NOT PERSONALISED",
          50, kWhite);
    drift::Button* privacy =
        MakeButton(panel, "BtnPrivacy", {{0.5f, 0}, {0, 140}, {520, 90}}, "");
    // This button has no picture, so its graphic is made clear and only the blue text shows.
    privacy->targetGraphic->color = drift::Color::Clear();
    Label(&privacy->gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {520, 90}}, "Privacy policy", 44,
          drift::Color::Hex(0x2F7AD6));
    // Lets the art of the two answers stretch to their 720 by 140 size; the privacy button has no
    // art to stretch.
    for (drift::Button* wide : {yes, no})
        if (auto* image = wide->GetComponent<drift::Image>()) image->preserveAspect = false;
    yes->onClick.AddListener(popup, &PopupAdConsent::OnClickBtnYes);
    no->onClick.AddListener(popup, &PopupAdConsent::OnClickBtnNo);
    privacy->onClick.AddListener(popup, &PopupAdConsent::OnClickBtnPrivacy);
    popup->btnYes = yes;
    popup->btnNo = no;
    popup->btnPrivacy = privacy;
    drift::Engine::Get().EndBatch();
    drift::Log::Info("Advert consent asked");
    return *popup;
}
