#pragma once
// Colours its sprite when created: mainColor, or (isRandom) a colour of any hue with
// mainColor's saturation and value. The colour goes on the sprite alone, through a property
// block, so art and materials shared with other sprites are not changed.
#include "engine/core/Hsv.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class MaterialModifier : public drift::Behaviour {
public:
    bool isRandom = true;
    // A soft rose: hue 0, saturation 25 %, value 87 %.
    drift::Color mainColor = drift::HSVToRGB(0, 0.25f, 0.87f);

    // The colour the rule picks (random when isRandom).
    drift::Color PickColor() const;

    void Awake() override;
};
