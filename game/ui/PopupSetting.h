#pragma once
// The settings popup: switches for music, sound effects, vibration and personalised adverts,
// each applied at once and stored, and a button that opens the game's page in the store. The
// game is paused while it is open (physics, waits in game time, enemy trees) and goes on when it
// closes: with its close button, a tap on the dim around it, or Escape. The lobby and the top bar
// open it; the screen controller knows its object as PopUpSettingObj.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvasPopup.h"

#include <string>

class UISetting : public UICanvasPopup {
public:
    // Lays the popup out under the popups' canvas, inactive until opened.
    static UISetting* Build(drift::GameObject& canvas);

    drift::Ref<drift::Button> btnMusic;
    drift::Ref<drift::Button> btnSound;
    drift::Ref<drift::Button> btnViberate;
    drift::Ref<drift::Button> btnAdsConsent;
    drift::Ref<drift::Button> btnRateUs;
    drift::Ref<drift::Button> btnClose;
    std::string btnImageOn = "art/ui/switch_on.svg";
    std::string btnImageOff = "art/ui/switch_off.svg";

    void Awake() override;

    // Shows the popup with the stored switches, pauses the game, plays the button sound.
    void Open();
    // Hides it, resumes the game, plays the button sound; nothing when it is not open.
    void Close();
    void OnBackPressed() override { Close(); }
    void OnClickBG() override { Close(); }

    void OnClickBtnMusic();
    void OnClickBtnSound();
    void OnClickBtnViberate();
    void OnClickBtnAdsConsent();
    void OnClickBtnRateUs();

    // A switch's picture, and whether it shows on.
    void SetSwitch(drift::Button* button, bool isOn);
    bool ShowsOn(const drift::Button& button) const;

private:
    void RefreshSwitches();
};
