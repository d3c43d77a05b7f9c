#pragma once
// Dresses a presentation figure from the item tables: its body layer wears a SKIN item's texture
// (art/skins/body_N, from the game manager's skin table), and a HAT item's look is made under the
// hat anchor from the hat templates of PrefabStorage. A layer tinted in the skin's colour (the
// preview's stage glow) follows the skin where the figure has one.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"
#include "game/data/DataTables.h"

class Character;

class SkinCharacterController : public drift::Behaviour {
public:
    drift::Ref<Character> character;                 // may be absent
    drift::Ref<drift::GameObject> renderer;          // the body layer
    drift::Ref<drift::GameObject> hatParentPosition; // where the look is made; may be absent
    drift::Ref<drift::GameObject> meshHat;           // the look made there now
    drift::Ref<drift::GameObject> meshFov;           // tinted in the skin's colour; may be absent
    Skin skin = 0;

    void Awake() override;

    // Dresses from the saved equipment: the equipped HAT and the equipped SKIN (none saved yet is
    // first saved as 0).
    void Init();
    // SKIN: the body's texture; HAT: the look. Other kinds change nothing.
    void ChangeSkin(TypeEquipment typeEquipment, int id);
    void ChangeSkin(int id);
    // The look of a HAT id, or the default look for an id below 0; nothing without an anchor.
    void ChangeHat(int id);

    const ::DataTextureSkin* DataTextureSkin() const;
    drift::Color SkinColor() const;
};
