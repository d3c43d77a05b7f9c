/*
 * Builds the objects and animation state machines behind the character's looks and pets.
 * RegisterTemplates stores one builder per look and pet under a path, and each builder fills an
 * empty root when that path is instantiated, choosing UI or world parts by where the root hangs.
 * DressLevelCharacter instead adds the parts to a player that already exists. Animators only hold
 * states and weights here, with no clips named; FigureMotion reads them and moves the art.
 */
#include "game/player/CharacterArt.h"

#include "engine/core/Engine.h"
#include "engine/core/NavAgent.h"
#include "engine/core/Templates.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/player/AnimatorStateHelpers.h"
#include "game/player/Character.h"
#include "game/player/FigureLayer.h"
#include "game/player/FigureMotion.h"
#include "game/player/PetController.h"
#include "game/player/SkinCharacterController.h"

#include <fmt/format.h>

using namespace drift;

namespace CharacterArt {

namespace {

// Under a canvas a template is drawn in reference pixels; in the world in units.
bool Ui(GameObject& root) {
    return FigureLayer::InCanvas(root);
}

void BuildHat(GameObject& root, int id) {
    // The look covers its anchor: the anchor is the figure's own size.
    const bool ui = Ui(root);
    if (ui) root.AddComponent<RectTransform>()->StretchToParent();
    // The 1 x 1 size is only a start: under a canvas the layer is stretched, and in the world it
    // takes the size of the parent's sprite. It stays 1 x 1 when the parent has no SpriteRenderer.
    GameObject* layer = FigureLayer::Create("Look", root, LookArt(id), {1, 1});
    if (ui)
        layer->GetComponent<RectTransform>()->StretchToParent();
    else if (GameObject* parent = root.parent())
        if (auto* figure = parent->GetComponent<SpriteRenderer>()) {
            layer->GetComponent<SpriteRenderer>()->size = figure->size;
            // One above the figure's order, so that the look is drawn over it.
            layer->GetComponent<SpriteRenderer>()->sortingOrder = figure->sortingOrder + 1;
        }
}

// A pet: its look, an animator (Idle, Run, Action; a leg layer on while it runs), an agent that
// plans its way and the controller that follows the owner.
void BuildPet(GameObject& root, int id) {
    const bool ui = Ui(root);
    const float size = ui ? 180.0f : 1.1f;
    if (ui) root.AddComponent<RectTransform>()->SetSize({size, size});
    // FigureMotion rewrites the local position, scale and angle of its visual, so it is given this
    // inner object and the root's own transform is left alone. The look hangs below it and moves
    // along.
    GameObject* rig = GameObject::Create("Rig", &root);
    if (ui) rig->AddComponent<RectTransform>()->StretchToParent();
    GameObject* look = FigureLayer::Create("Look", *rig, fmt::format("art/items/pet_{}.svg", id),
                                           {size, size}, kPetOrder);
    if (ui) look->GetComponent<RectTransform>()->StretchToParent();

    auto* animator = root.AddComponent<Animator>();
    BuildPetAnimator(*animator);
    auto* agent = root.AddComponent<NavAgent>();
    auto* pet = root.AddComponent<PetController>();
    pet->animator = animator;
    pet->agent = agent;
    pet->look = look;
    pet->id = id;
    if (ui) {
        // Reference pixels, and the ground seen from the front: the pet keeps beside the figure's
        // feet rather than above or below it.
        pet->radiusBehindOwner = 290;
        pet->speed = 800;
        pet->groundToScreen = {1, 0.3f};
    }
    auto* motion = root.AddComponent<FigureMotion>();
    motion->animator = animator;
    motion->visual = rig;
    // Hops are fractions of this height, so the same motion suits both scales: an Action peaks at
    // 0.3 x 180 = 54 reference pixels or 0.3 x 1.1 = 0.33 units.
    motion->height = size;
}

} // namespace

std::string LookArt(int hatId) {
    if (hatId < 0 || hatId >= kLookCount) return {};
    return fmt::format("art/skins/look_{}.svg", hatId);
}

// Registration and Character::InitPet both get the path here, so the two agree. The id may be any
// int: -1 or 7 matches no enum name and gives the empty string, which InitPet checks before it
// instantiates.
std::string PetTemplate(int petId) {
    const std::string_view name = drift::EnumName(static_cast<TypePet>(petId));
    return name.empty() ? std::string() : kPetTemplatePrefix + std::string(name);
}

std::string HatTemplate(int hatId) {
    if (hatId < 0 || hatId >= kLookCount) return {};
    return kHatTemplatePrefix + std::to_string(hatId);
}

void BuildPetAnimator(Animator& animator) {
    animator.AddState("Idle", "", 1.6f);
    animator.AddState("Run", "", 0.4f);
    animator.AddState("Action", "", 0.7f);
    animator.AddTransition("Idle", "Run", AnimatorCondition{"Run", AnimatorCondition::If});
    animator.AddTransition("Run", "Idle", AnimatorCondition{"Run", AnimatorCondition::IfNot});
    animator.AddTransition("", "Action", AnimatorCondition{"Action", AnimatorCondition::Trigger});
    animator.AddTransition("Action", "Idle", std::vector<AnimatorCondition>{}, 1.0f);
    // Must be added before "Legs": with the base layer at 0 it takes index 1, which puts the legs
    // at 2, the index FigureMotion reads.
    animator.AddLayer("Upper");
    const int legs = animator.AddLayer("Legs");
    animator.AddState("Paddle", "", 0.3f, legs);
    // A WeightAdjustor sets only the weight of the layer its state runs in, so the base states and
    // Paddle each need one. With "Run" true, layer 0 compares false with true and gets 0, while
    // the legs compare true with true and get 1; with "Run" false the two swap.
    for (const char* state : {"Idle", "Run", "Action"})
        animator.AddBehaviour<WeightAdjustor>(state)->layerIndexLeg = legs;
    animator.AddBehaviour<WeightAdjustor>("Paddle", legs)->layerIndexLeg = legs;
}

void BuildFigureAnimator(Animator& animator) {
    animator.AddState("Idle", "", 2.0f);
    animator.AddState("Taunt", "", 1.0f);
    animator.AddState("Jump", "", 0.8f);
    animator.AddState("Victory", "", 1.2f);
    auto* idle = animator.AddBehaviour<AutoRandomValue>("Idle");
    idle->valueParameter = "RandomValue";
    idle->minValue = 0;
    idle->maxValue = 3;
    // Lies outside the drawn range 0 to 3, so a draw can't silence the helper.
    idle->stopValue = -1;
    idle->transitionParameter = "TauntOption";
    // Idle lasts 2.0 seconds, so the draw comes 2.0 x 1.5 = 3 seconds after the state is entered.
    idle->percentCompleteBeforeCallTrigger = 1.5f;
    // AutoRandomValue sets the number before it pulls the trigger, so these conditions see the
    // fresh draw. They stand ahead of the trigger-only Idle to Idle below, whose condition a draw
    // of 1 or 2 meets as well.
    animator.AddTransition("Idle", "Taunt",
                           {{"TauntOption", AnimatorCondition::Trigger},
                            {"RandomValue", AnimatorCondition::Equals, 1}});
    animator.AddTransition("Idle", "Jump",
                           {{"TauntOption", AnimatorCondition::Trigger},
                            {"RandomValue", AnimatorCondition::Equals, 2}});
    // Any other draw: the figure stays idle and draws again later.
    animator.AddTransition("Idle", "Idle",
                           AnimatorCondition{"TauntOption", AnimatorCondition::Trigger});
    animator.AddTransition("", "Victory", AnimatorCondition{"Victory", AnimatorCondition::Trigger});
    for (const char* state : {"Taunt", "Jump", "Victory"})
        animator.AddTransition(state, "Idle", std::vector<AnimatorCondition>{}, 1.0f);
}

// The components go on the player while the body layer goes under the figure. FigureMotion moves
// the figure, so body and look hop and turn together while the player's own transform stays free
// for the game.
void DressLevelCharacter(GameObject& player, GameObject& figure, Animator* animator) {
    auto* look = figure.GetComponent<SpriteRenderer>();
    const Vec2 size = look ? look->size : Vec2{1.9f, 1.9f};
    GameObject* body = FigureLayer::Create("Body", figure, "", size, kBodyOrder);
    auto* skin = player.AddComponent<SkinCharacterController>();
    skin->renderer = body;
    auto* character = player.AddComponent<Character>();
    character->skinCharacter = skin;
    // Makes Character::Start dress the skin and fetch the pet, so both links between skin and
    // character are set in this call, before Start needs them.
    character->dressOnStart = true;
    skin->character = character;
    auto* motion = player.AddComponent<FigureMotion>();
    motion->animator = animator;
    motion->visual = &figure;
    motion->height = size.y;
}

void RegisterTemplates() {
    // The id is captured by value because the builder runs later, when the loop variable is gone.
    for (int id = 0; id < kLookCount; ++id)
        Templates::Register(HatTemplate(id), [id](GameObject& root) { BuildHat(root, id); });
    for (TypePet pet : drift::EnumValues<TypePet>()) {
        const int id = static_cast<int>(pet);
        Templates::Register(PetTemplate(id), [id](GameObject& root) { BuildPet(root, id); });
    }
}

} // namespace CharacterArt
