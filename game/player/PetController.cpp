/*
 * Moves a pet after its owner. Once Init has given it an owner and a start, each Update adds an
 * offset to the owner's ground point, has the agent step towards that target, and turns the pet by
 * the step made. The offset and its countdown are kept between frames, so the target moves with
 * the owner while the chosen spot beside it stays the same.
 */
#include "game/player/PetController.h"

#include "engine/core/Engine.h"
#include "engine/core/NavAgent.h"
#include "engine/core/Random.h"
#include "engine/gfx/Animator.h"
#include "game/core/AmbientRest.h"
#include "game/core/GameManager.h"
#include "game/player/Character.h"
#include "game/player/CharacterAnimatorHashedKey.h"
#include "game/player/FigureLayer.h"

#include <algorithm>
#include <cmath>

using namespace drift;

namespace {

// The angle of a ground-plane direction, degrees from x towards y, in [0, 360).
float AngleOf(Vec3 direction) {
    float angle = std::atan2(direction.y, direction.x) * kRad2Deg;
    return angle < 0 ? angle + 360 : angle;
}

Vec3 DirectionOf(float degrees) {
    const float a = degrees * kDeg2Rad;
    return {std::cos(a), std::sin(a), 0};
}

int Key(CharacterAction action) {
    return CharacterAnimatorHashedKey::ToAnimatorHashedKey(action);
}

} // namespace

float PetController::Speed() const {
    return owner ? std::max(owner->Speed(), speed) : speed;
}

float PetController::PaceAt(float distance) const {
    if (radiusBehindOwner <= 0) return Speed();
    // With radius 3, a pet 3 away goes at half speed, at 6 at full speed and at 12 at double, as
    // nothing caps the pace from above.
    return Speed() * std::max(kMinPace, distance / (2 * radiusBehindOwner));
}

void PetController::Init(Character* newOwner) {
    owner = newOwner;
    if (!owner) return;
    // A spent countdown makes the call below pick a fresh offset instead of returning the one left
    // from before.
    offsetTimeCounter = 0;
    const Vec3 start = owner->transform().position() + ownerGround + OffsetBehindOwner(0);
    transform().SetPosition(start);
    target = start;
    if (agent) {
        agent->Warp(start);
        agent->SetDestination(start);
    }
    if (animator) animator->SetTrigger(Key(CharacterAction::Action));
}

Vec3 PetController::OffsetBehindOwner(float dt) {
    if (offsetTimeCounter > 0) {
        offsetTimeCounter -= dt;
        return offsetLastPosition;
    }
    offsetTimeCounter = offsetTimeDelay;
    const Vec3 back = owner ? -owner->forward : Vec3(-1, 0, 0);
    // An owner facing right has its back at 180, so the angle falls between 90 and 270. It needs
    // no wrapping, since only its sine and cosine are used.
    const float angle = AngleOf(back) + static_cast<float>(Random::Range(-90, 90));
    const Vec3 offset = DirectionOf(angle) * radiusBehindOwner;
    offsetLastPosition = {offset.x * groundToScreen.x, offset.y * groundToScreen.y, 0};
    return offsetLastPosition;
}

void PetController::Update() {
    if (!owner) return;
    if (GameManager::Instance && GameManager::Instance->IsLevelLoading) return;
    const float dt = Time::deltaTime();
    const Vec3 ownerAt = owner->transform().position() + ownerGround;
    const Vec3 here = transform().position();
    // Left alone, the pet keeps its spot: it walks there and stays.
    target = ownerAt + (AmbientRest::Resting() ? offsetLastPosition : OffsetBehindOwner(dt));

    Vec3 next = here;
    if (agent) {
        agent->Move(here);
        agent->SetDestination(target);
        agent->speed = PaceAt(Vec3::Distance(ownerAt, here));
        next = agent->NextPosition(dt);
    }
    // Without an agent `next` is still `here`, so the pet stands and its run animation is off.
    const bool running = !(next == here);
    if (animator) animator->SetBool(Key(CharacterAction::Run), running);
    if (running) Face(next - here);
    transform().SetPosition(next);
    if (agent) agent->Move(next);
}

void PetController::Face(Vec3 direction) {
    if (direction.x == 0 && direction.y == 0) return;
    float turn = AngleOf(direction) - heading;
    // Takes the short way round: from heading 350 to direction 10 the difference of -340 becomes
    // 20, is clamped to 10, and the heading of 360 wraps to 0.
    while (turn > 180)
        turn -= 360;
    while (turn < -180)
        turn += 360;
    heading += std::clamp(turn, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (heading < 0) heading += 360;
    if (heading >= 360) heading -= 360;
    // The art looks to the right; a pet heading left is mirrored.
    if (look) FigureLayer::SetFlipX(*look, std::cos(heading * kDeg2Rad) < 0);
}
