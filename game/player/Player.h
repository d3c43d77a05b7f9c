#pragma once
// The character: applies swipes as a fixed velocity, stops on solid contacts and snaps onto the
// floor cell it last crossed, tracks that cell, shows the hint arrows, dies and wears its skin.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types.h"

#include <functional>
#include <string_view>

namespace drift {
class Animator;
class Rigidbody2D;
class CircleCollider2D;
class SkeletonSkin;
} // namespace drift

class MoveHint;
class Spinner;

// The skins of the character's skeleton; the value is the equipped HAT item id.
enum class PlayerSkins {
    hero = 0,
    alien = 1,
    ninja = 2,
    chick = 3,
    bear = 4,
    gator = 5,
    bunny = 6,
    fox = 7,
    knight = 8,
    astronaut = 9,
    pirate = 10,
    captain = 11,
};
constexpr int kPlayerSkinCount = 12;
// The skin name of an item id; empty when the id names no skin.
std::string_view PlayerSkinName(int index);

class Player : public drift::Behaviour {
public:
    using swipeFunction = std::function<MovingDirection()>;

    static constexpr float kRadius = 0.98f;
    static constexpr float kRadiusInHole = 0.5f;
    static constexpr float kHoleTime = 0.1f;
    static constexpr float kInputReturnDelay = 0.05f;
    static constexpr float kHintRepeatWindow = 0.1f;
    // A box slower than this no longer carries the character along behind it.
    static constexpr float kBoxCarrySpeed = 3.0f;

    drift::Ref<drift::GameObject> animatorHolder;
    drift::Ref<drift::Animator> animator;
    drift::Ref<drift::GameObject> hintArrows;
    float thrust = 50;
    drift::Ref<drift::Rigidbody2D> rgbd;
    bool isAcceptingMoveInput = true;
    drift::Ref<drift::GameObject> lastPlayBlockStandingIn;
    float timerToCheckHint = 0;
    MovingDirection lastMove = MovingDirection::STAY;
    drift::Ref<drift::SkeletonSkin> skeleton;
    drift::Ref<drift::GameObject> explodeVFX;
    bool isJustTeleported = false;
    drift::Vec3 somewhere{99, 99, 0};

    void runSwipe(const swipeFunction& fc);
    MovingDirection onSwipeLeft();
    MovingDirection onSwipeRight();
    MovingDirection onSwipeUp();
    MovingDirection onSwipeDown();

    void changeToAcceptMoveInput();
    void changeToNotAcceptMoveInput();
    void StopAllCoroutineOfThis();
    void reviveAndTeleportBackToInitialPosition();
    void ChangeColliderSizeLowerToFitTheHole();
    void ChangeColliderSizeBiggerBack();
    void SetAnimator(MovingDirection direction);
    void ChangeSkin(int index);
    void ShowExplodeVFX();
    void SetActiveHintArrows();
    void ShowArrowForHint();
    void HideArrowForABrief();
    void DisableArrow();

    // Touch down: the spinner (where a level gives the character one) spins up; touch up:
    // it runs down again.
    void SpinUp();
    void SpinDown();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;
    void OnCollisionEnter2D(const drift::Collision2D& collision) override;
    void OnCollisionStay2D(const drift::Collision2D& collision) override;

private:
    MovingDirection Launch(drift::Vec2 velocity, MovingDirection direction);
    void StopOnLastCell();
    void OnSolidContact(const drift::Collision2D& collision);
    MoveHint* ActiveHint() const;
    Spinner* OwnSpinner() const;
    MoveHint* Hint() const;
    drift::Routine AcceptInputAfterDelay();
    drift::Routine RestoreColliderAfterHole();

    // The level's hint (it may be inactive).
    mutable drift::Ref<drift::Component> hint_;
    bool hintCheckPending_ = false; // a move whose stop has not been checked against the hint
    bool isDead_ = false;
};
