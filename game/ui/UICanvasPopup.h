#pragma once
// A screen that also closes when the player taps its dimmed background.
#include "engine/ui/Button.h"
#include "game/ui/UICanvas.h"

class UICanvasPopup : public UICanvas {
public:
    drift::Ref<drift::Button> btnBG;

    void Awake() override;
    virtual void OnClickBG();
};
