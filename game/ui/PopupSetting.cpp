/*
 * Draws the stored settings as switches, flips them on a click and holds the game paused while the
 * popup is open. Music, sound and vibration share one path: a Switch record names a getter, a
 * setter and a call on the sound manager, and Toggle works on the record it is handed, while the
 * advert switch goes through AdConsent. Stored values decide a flip; the pictures just follow
 * them. Build has to fill the button fields before Awake runs, because Awake binds only the
 * buttons it finds. Opening and closing should go through Open and Close, as a bare Show would
 * leave out the pause or the resume.
 */
#include "game/ui/PopupSetting.h"

#include "engine/core/Log.h"
#include "game/ads/AdConsent.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "platform/Services.h"

namespace {

// Looked up afresh on each call, so no pointer outlives a change of game manager. Null when there
// is no manager, so callers have to check the result.
PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

// One stored switch of the player data and how the game applies it.
struct Switch {
    // Pointers to members: the record holds no value itself, and the player data is supplied at
    // the moment of use, as in (data->*which.get)().
    bool (PlayerDataManager::*get)();
    void (PlayerDataManager::*set)(bool);
    // Takes a reference, so the caller checks for a missing sound manager first. Lambdas without
    // captures convert to this plain pointer, which lets the records be constexpr.
    void (*apply)(SoundManager&, bool);
};

constexpr Switch kMusic{&PlayerDataManager::GetMusicSetting, &PlayerDataManager::SetMusicSetting,
                        [](SoundManager& s, bool on) { s.SettingMusic(on); }};
constexpr Switch kSound{&PlayerDataManager::GetSoundSetting, &PlayerDataManager::SetSoundSetting,
                        [](SoundManager& s, bool on) { s.SettingFxSound(on); }};
// Vibration is a plain flag on the sound manager, so this record assigns a field where the other
// two call a method.
constexpr Switch kViberate{&PlayerDataManager::GetViberateSetting,
                           &PlayerDataManager::SetViberateSetting,
                           [](SoundManager& s, bool on) { s.isViberate = on; }};

// Without player data a switch reads as on. Toggle then draws it off but has nowhere to store
// that, so the next read gives on again.
bool Stored(const Switch& which) {
    PlayerDataManager* data = PlayerData();
    return data ? (data->*which.get)() : true;
}

} // namespace

void UISetting::Awake() {
    // The base binds the dim to the virtual OnClickBG, so a tap there reaches Close of this class
    // and resumes the game.
    UICanvasPopup::Awake();
    if (btnMusic) btnMusic->onClick.AddListener(this, &UISetting::OnClickBtnMusic);
    if (btnSound) btnSound->onClick.AddListener(this, &UISetting::OnClickBtnSound);
    if (btnViberate) btnViberate->onClick.AddListener(this, &UISetting::OnClickBtnViberate);
    if (btnAdsConsent) btnAdsConsent->onClick.AddListener(this, &UISetting::OnClickBtnAdsConsent);
    if (btnRateUs) btnRateUs->onClick.AddListener(this, &UISetting::OnClickBtnRateUs);
    if (btnClose) btnClose->onClick.AddListener(this, &UISetting::Close);
    // Build gives each switch the off picture; this replaces it with the stored state.
    RefreshSwitches();
}

void UISetting::RefreshSwitches() {
    SetSwitch(btnMusic.get(), Stored(kMusic));
    SetSwitch(btnSound.get(), Stored(kSound));
    SetSwitch(btnViberate.get(), Stored(kViberate));
    SetSwitch(btnAdsConsent.get(), AdConsent::IsPersonalised());
}

// The picture is the button's target graphic. A null button, or one whose graphic is not an Image,
// is left alone.
void UISetting::SetSwitch(drift::Button* button, bool isOn) {
    if (!button) return;
    if (auto* image = dynamic_cast<drift::Image*>(button->targetGraphic.get()))
        image->sprite = isOn ? btnImageOn : btnImageOff;
}

// Compares sprite names, so a missing image or a picture other than btnImageOn counts as off.
bool UISetting::ShowsOn(const drift::Button& button) const {
    auto* image = dynamic_cast<drift::Image*>(button.targetGraphic.get());
    return image && image->sprite == btnImageOn;
}

void UISetting::Open() {
    // Read before Show changes it: opening a popup that is already open must not pause a second
    // time, since Close resumes only once.
    const bool wasShown = IsShow();
    Show(true, true);
    // Redrawn on each opening, because the stored values may have changed while the popup was
    // hidden.
    RefreshSwitches();
    if (!wasShown) {
        if (auto* gm = GameManager::Instance) gm->Pause();
        auto onOff = [](bool on) { return on ? "on" : "off"; };
        drift::Log::Info("Settings opened (music {}, sound {}, vibration {})",
                         onOff(Stored(kMusic)), onOff(Stored(kSound)), onOff(Stored(kViberate)));
    }
    UiSound::Button();
}

void UISetting::Close() {
    // Keeps Resume paired with the Pause in Open: Escape pressed after the close button must not
    // resume a game that something else has paused since.
    if (!IsShow()) return;
    Show(false, true);
    if (auto* gm = GameManager::Instance) gm->Resume();
    UiSound::Button();
}

namespace {

// Flips a stored switch: the picture first, then the store, the click, and the sound manager.
void Toggle(UISetting& popup, drift::Button* button, const Switch& which, const char* name) {
    // Worked out from the store and not from the picture. Stored true gives isOn false, and the
    // steps below all use that one value.
    const bool isOn = !Stored(which);
    popup.SetSwitch(button, isOn);
    if (PlayerDataManager* data = PlayerData()) (data->*which.set)(isOn);
    // Comes before apply, so the sound manager still has the old setting when the click is
    // requested.
    UiSound::Button();
    if (SoundManager* sound = SoundManager::Instance()) which.apply(*sound, isOn);
    drift::Log::Info("Settings: {} {}", name, isOn ? "on" : "off");
}

} // namespace

void UISetting::OnClickBtnMusic() {
    Toggle(*this, btnMusic.get(), kMusic, "music");
}
void UISetting::OnClickBtnSound() {
    Toggle(*this, btnSound.get(), kSound, "sound");
}
void UISetting::OnClickBtnViberate() {
    Toggle(*this, btnViberate.get(), kViberate, "vibration");
}

void UISetting::OnClickBtnAdsConsent() {
    const bool personalised = !AdConsent::IsPersonalised();
    // Same order as Toggle: the negated answer is drawn first and then stored.
    SetSwitch(btnAdsConsent.get(), personalised);
    AdConsent::Set(personalised);
    UiSound::Button();
}

void UISetting::OnClickBtnRateUs() {
    GameContext* context = GameContext::Current();
    // Tested from left to right, so no context, no store service and a store that reports failure
    // all end in the same warning.
    if (!context || !context->services.store || !context->services.store->OpenStorePage())
        drift::Log::Warn("The store page could not be opened");
    UiSound::Button();
}

// --- layout ---

namespace {

drift::Button* SwitchRow(drift::GameObject* frame, const std::string& name, float y,
                         const std::string& icon, const std::string& caption,
                         const std::string& offSprite) {
    using namespace UiWidgets;
    // y is the offset from the middle of the frame. The rows are 150 high and the callers step by
    // 160 (300, 140, -20, -180), which leaves a gap of 10 between them.
    drift::GameObject* row = Widget(name, frame, {{0.5f, 0.5f}, {0, y}, {760, 150}});
    AddImage(Widget("Icon", row, {{0, 0.5f}, {60, 0}, {110, 110}}), icon);
    drift::Text* label =
        Label(row, "Caption", {{0, 0.5f}, {136, 0}, {400, 100}, {0, 0.5f}}, caption, 46, kInk);
    label->alignment = drift::TextAnchor::MiddleLeft;
    label->wrap = false;
    return MakeButton(row, "Switch", {{1, 0.5f}, {-100, 0}, {190, 100}}, offSprite);
}

} // namespace

UISetting* UISetting::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    auto* popup = ScreenRoot<UISetting>(canvas, "UISetting");
    drift::GameObject* root = &popup->gameObject();
    // Made before the frame, so that the frame is drawn over it.
    popup->btnBG = drift::CreateDimmedBackground(*root, 0.65f, "Dim");
    drift::GameObject* frame = PopupFrame(root, "Frame", {880, 1160}, "SETTINGS");
    popup->btnClose =
        MakeButton(frame, "BtnClose", {{1, 1}, {-24, -24}, {130, 130}}, "art/ui/close.svg");

    popup->btnMusic =
        SwitchRow(frame, "Music", 300, "art/ui/music.svg", "MUSIC", popup->btnImageOff);
    popup->btnSound =
        SwitchRow(frame, "Sound", 140, "art/ui/sound.svg", "SOUND", popup->btnImageOff);
    popup->btnViberate =
        SwitchRow(frame, "Vibration", -20, "art/ui/vibrate.svg", "VIBRATION", popup->btnImageOff);
    popup->btnAdsConsent = SwitchRow(frame, "AdsConsent", -180, "art/ui/video.svg", "PERSONAL ADS",
                                     popup->btnImageOff);

    // The store's star before the caption.
    drift::Text* caption = nullptr;
    popup->btnRateUs = WideButton(frame, "BtnRateUs", {{0.5f, 0}, {0, 150}, {480, 0}},
                                  "art/ui/button_primary.svg", "RATE US", 58, &caption);
    AddImage(Widget("Star", &popup->btnRateUs->gameObject(), {{0, 0.5f}, {70, 10}, {86, 86}}),
             "art/ui/star_full.svg");
    // WideButton hands its caption back through the last argument. It is set at x 50 to leave room
    // for the star on the left, and at the star's height of 10.
    caption->GetComponent<drift::RectTransform>()->SetAnchoredPosition({50, 10});
    return popup;
}
