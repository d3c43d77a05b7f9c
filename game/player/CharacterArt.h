#pragma once
// Where the character's layered art comes from, and the templates of its looks and pets.
//
// The figure is 2D: a body (the SKIN item's texture: art/skins/body_N), the look drawn over it
// (the HAT item: art/skins/look_N, on the board through the Player's skin and in the shop's
// preview through the hat templates "Hats/HAT_N") and a pet beside it ("Pets/PET_N", the pet
// item N: art/items/pet_N). Templates build UI images under a canvas and sprites elsewhere, so one
// template serves the board and the shop.
#include "engine/core/EnumNames.h"

#include <string>

namespace drift {
class Animator;
class GameObject;
} // namespace drift

// The pets, by their item id (the shop's and the icons' numbering: pet ids start at 1).
enum class TypePet { PET_1 = 1, PET_2 = 2, PET_3 = 3, PET_4 = 4, PET_5 = 5, PET_6 = 6 };

constexpr auto EnumNamesOf(TypePet) {
    return drift::EnumNameTable<TypePet>({{TypePet::PET_1, "PET_1"},
                                          {TypePet::PET_2, "PET_2"},
                                          {TypePet::PET_3, "PET_3"},
                                          {TypePet::PET_4, "PET_4"},
                                          {TypePet::PET_5, "PET_5"},
                                          {TypePet::PET_6, "PET_6"}});
}

namespace CharacterArt {

inline constexpr int kLookCount = 10;
inline constexpr const char* kHatTemplatePrefix = "Hats/HAT_";
inline constexpr const char* kPetTemplatePrefix = "Pets/";

// The look drawn over the body for a HAT id; "" for an id without a look of its own.
std::string LookArt(int hatId);
// "Pets/PET_3" for pet 3; "" for an id that names no pet.
std::string PetTemplate(int petId);
// "Hats/HAT_3" for look 3; "" outside the looks.
std::string HatTemplate(int hatId);

// Makes the board's character a presentation character too: a body layer behind its figure (the
// look the Player's skin shows), dressed from the equipped SKIN, the equipped pet beside it and
// the figure's idle motion driven by `animator` (the Player's).
void DressLevelCharacter(drift::GameObject& player, drift::GameObject& figure,
                         drift::Animator* animator);

// Registers "Hats/HAT_0".."Hats/HAT_9" and "Pets/PET_1".."Pets/PET_6".
void RegisterTemplates();

// Sorting orders on the board: the pet behind the character's body, the body behind its look
// (the Player's figure, at the board's character order).
inline constexpr int kPetOrder = 3;
inline constexpr int kBodyOrder = 4;

// The pet's states: Idle, Run (while the bool "Run" holds), Action (on the trigger "Action", then
// back to Idle), and on layer 2 "Legs" the state Paddle; WeightAdjustor keeps the leg layer on
// only while it runs.
void BuildPetAnimator(drift::Animator& animator);
// The shop preview's figure: Idle, which now and then draws "RandomValue" from 0 to 3 and pulls
// "TauntOption" (AutoRandomValue): 1 plays Taunt, 2 Jump, others stay idle; Victory on its trigger.
void BuildFigureAnimator(drift::Animator& animator);

} // namespace CharacterArt
