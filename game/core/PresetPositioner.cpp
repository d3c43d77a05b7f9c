/*
 * Copies a stored position, rotation and scale onto the transform, or the transform's values into
 * the store, in local or world space as isLocally says.
 */
#include "game/core/PresetPositioner.h"

void PresetPositioner::OnEnable() {
    if (canSet) ResetPosition();
}

void PresetPositioner::ResetPosition() {
    drift::Transform& t = transform();
    if (isLocally) {
        t.SetLocalPosition(presetPosition);
        t.SetLocalEulerAngles(presetRotation);
    } else {
        t.SetPosition(presetPosition);
        t.SetEulerAngles(presetRotation);
    }
    // Scale is local in both modes, matching what SetPosition saves.
    t.SetLocalScale(presetScale);
}

void PresetPositioner::SetPosition() {
    const drift::Transform& t = transform();
    presetPosition = isLocally ? t.localPosition() : t.position();
    presetRotation = isLocally ? t.localEulerAngles() : t.eulerAngles();
    presetScale = t.localScale();
}
