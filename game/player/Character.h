#pragma once
// A presentation character: the figure its SkinCharacterController dresses and the pet that
// follows it. The shop's preview is one; the level's character carries one too, so that it wears
// the equipped body and walks with the equipped pet.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class PetController;
class SkinCharacterController;

class Character : public drift::Behaviour {
public:
    drift::Ref<SkinCharacterController> skinCharacter;
    drift::Ref<drift::GameObject> fovMeshFilter; // may be absent
    float speed = 7;
    drift::Ref<PetController> petController; // may be absent
    // Where its pet is made: beside the character (under its parent) unless set.
    drift::Ref<drift::GameObject> petParent;
    // The level's character dresses itself from the saved equipment and shows its pet when it
    // starts; the shop dresses its preview itself.
    bool dressOnStart = false;
    // The way it faces on the ground plane (x-y): the way its body last moved.
    drift::Vec3 forward{0, -1, 0};

    float Speed() const { return speed; }
    SkinCharacterController* SkinCharacter() const;

    // Shows the equipped pet: the one it has when the ids agree, else a new one from
    // "Pets/PET_N" (none for -1), following this character and active exactly when it is.
    void InitPet();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPet(bool shown);
};
