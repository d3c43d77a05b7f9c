#include "game/player/Player.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardSounds.h"
#include "game/board/LevelObjects.h"
#include "game/board/ScoreManager.h"
#include "game/board/Spinner.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/CharacterArt.h"
#include "game/player/MoveHint.h"

using namespace drift;

namespace {
constexpr std::string_view kSkinNames[kPlayerSkinCount] = {
    "hero",  "alien", "ninja",  "chick",     "bear",   "gator",
    "bunny", "fox",   "knight", "astronaut", "pirate", "captain"};
} // namespace

std::string_view PlayerSkinName(int index) {
    if (index < 0 || index >= kPlayerSkinCount) return {};
    return kSkinNames[index];
}

void Player::Awake() {
    if (auto* holder = animatorHolder.get()) animator = holder->GetComponent<Animator>();
    rgbd = GetComponent<Rigidbody2D>();
    if (transform().childCount() > 1)
        skeleton = transform().GetChild(1).gameObject().GetComponent<SkeletonSkin>();
}

void Player::Start() {
    int hat = 0;
    if (GameManager::Instance)
        if (auto* data = GameManager::Instance->GetPlayerDataManager())
            hat = data->GetIdEquipSkin(TypeEquipment::HAT);
    ChangeSkin(hat);
    if (ActiveHint()) SetActiveHintArrows();
}

void Player::Update() {
    if (auto* a = animator.get())
        if (auto* body = rgbd.get()) a->SetFloat("Speed", body->speed());
}

MoveHint* Player::Hint() const {
    // A level's hint is part of its scene; once found it is kept, but a level without one is
    // looked at again (the search runs only on swipes and stops).
    if (!hint_) {
        for (Component* c : LevelRootOf(gameObject()).GetComponentsInChildren<Component>(true))
            if (dynamic_cast<MoveHint*>(c)) {
                hint_ = c;
                break;
            }
    }
    return dynamic_cast<MoveHint*>(hint_.get());
}

MoveHint* Player::ActiveHint() const {
    auto* hint = Hint();
    return hint && hint_->gameObject().activeInHierarchy() ? hint : nullptr;
}

// Swipes --------------------------------------------------------------------------------------

void Player::runSwipe(const swipeFunction& fc) {
    if (!isAcceptingMoveInput || !fc) return;
    const MovingDirection direction = fc();
    SetAnimator(direction);
    BoardSounds::FootStep();
    isAcceptingMoveInput = false;
    if (!Hint()) return;
    lastMove = direction;
    hintCheckPending_ = true;
    if (ActiveHint()) HideArrowForABrief();
    timerToCheckHint = Time::time();
}

MovingDirection Player::Launch(Vec2 velocity, MovingDirection direction) {
    if (auto* body = rgbd.get()) {
        body->SetVelocity({0, 0});
        body->SetVelocity(velocity);
    }
    return direction;
}

MovingDirection Player::onSwipeLeft() {
    return Launch({-thrust, 0}, MovingDirection::LEFT);
}
MovingDirection Player::onSwipeRight() {
    return Launch({thrust, 0}, MovingDirection::RIGHT);
}
MovingDirection Player::onSwipeUp() {
    return Launch({0, thrust}, MovingDirection::UP);
}
MovingDirection Player::onSwipeDown() {
    return Launch({0, -thrust}, MovingDirection::DOWN);
}

Spinner* Player::OwnSpinner() const {
    // Where a level gives the character a spinner it sits on one of its children; looked up
    // at each touch, which is rare enough.
    return gameObject().GetComponentInChildren<Spinner>();
}

void Player::SpinUp() {
    if (auto* spinner = OwnSpinner()) spinner->toIncrease();
}

void Player::SpinDown() {
    if (auto* spinner = OwnSpinner()) spinner->toDecrease();
}

// Input cycle ---------------------------------------------------------------------------------

void Player::changeToAcceptMoveInput() {
    if (isAcceptingMoveInput) return;
    const float now = Time::time();
    // Repeated reports of one stop land inside the window; only the first one after a move
    // checks the hint, so a stop consumes exactly one hint step however short the slide was.
    if (!hintCheckPending_ && now - timerToCheckHint <= kHintRepeatWindow) {
        ShowArrowForHint();
    } else if (auto* hint = ActiveHint()) {
        if (lastMove == hint->ReturnCurrentHead()) {
            hint->DequeueHint();
            ShowArrowForHint();
        } else {
            DisableArrow();
            hint_->gameObject().SetActive(false);
        }
        timerToCheckHint = now;
    }
    hintCheckPending_ = false;
    StartRoutine(AcceptInputAfterDelay());
}

Routine Player::AcceptInputAfterDelay() {
    co_await Wait(kInputReturnDelay);
    isAcceptingMoveInput = true;
}

void Player::changeToNotAcceptMoveInput() {
    isAcceptingMoveInput = false;
}

void Player::StopAllCoroutineOfThis() {
    StopAllRoutines();
}

// Contacts ------------------------------------------------------------------------------------

void Player::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("Vent")) {
        ChangeColliderSizeLowerToFitTheHole();
        StartRoutine(RestoreColliderAfterHole());
    }
    OnTriggerStay2D(other);
}

void Player::OnTriggerStay2D(Collider2D& other) {
    GameObject& cell = other.gameObject();
    if (cell.CompareTag("PlayBlock") || cell.CompareTag("Gate") || cell.CompareTag("Vent"))
        lastPlayBlockStandingIn = &cell;
    if (cell.CompareTag("PlayBlock")) isJustTeleported = false;
}

namespace {
// A target is solid only while a box stands near it and the character is not; should the
// character still run into it, it stops there like at a wall instead of freezing in place
// with its input off.
bool StopsTheCharacter(const GameObject& other) {
    return other.CompareTag("CollisionBlock") || other.CompareTag("Gate") ||
           other.CompareTag("CutObject");
}
} // namespace

// A dead character stays where death put it, off the board, and takes no input again,
// whatever else it touched in the same physics step.
void Player::OnCollisionEnter2D(const Collision2D& collision) {
    if (isDead_) return;
    if (StopsTheCharacter(collision.gameObject())) OnSolidContact(collision);
}

void Player::OnCollisionStay2D(const Collision2D& collision) {
    if (isDead_) return;
    const GameObject& other = collision.gameObject();
    if (StopsTheCharacter(other)) {
        OnSolidContact(collision);
    } else if (other.CompareTag("PushBox")) {
        auto* box = other.GetComponent<Rigidbody2D>();
        if (box && box->speed() < kBoxCarrySpeed) {
            StopOnLastCell();
            changeToAcceptMoveInput();
        }
    }
}

void Player::OnSolidContact(const Collision2D& collision) {
    StopOnLastCell();
    changeToAcceptMoveInput();
    isJustTeleported = false;
}

void Player::StopOnLastCell() {
    if (auto* body = rgbd.get()) body->SetVelocity({0, 0});
    if (auto* cell = lastPlayBlockStandingIn.get()) {
        const Vec3 p = cell->transform().position();
        transform().SetPosition({p.x, p.y, transform().position().z});
    }
}

// Vent holes ----------------------------------------------------------------------------------

void Player::ChangeColliderSizeLowerToFitTheHole() {
    if (auto* c = GetComponent<CircleCollider2D>()) c->SetRadius(kRadiusInHole);
}

void Player::ChangeColliderSizeBiggerBack() {
    if (auto* c = GetComponent<CircleCollider2D>()) c->SetRadius(kRadius);
}

Routine Player::RestoreColliderAfterHole() {
    co_await Wait(kHoleTime);
    ChangeColliderSizeBiggerBack();
}

// Death ---------------------------------------------------------------------------------------

void Player::reviveAndTeleportBackToInitialPosition() {
    isDead_ = true;
    if (auto* body = rgbd.get()) body->SetVelocity({0, 0});
    ShowExplodeVFX();
    BoardSounds::PlayerDie();
    transform().SetPosition(somewhere);
    if (auto* score = FindInLevel<ScoreManager>(gameObject())) score->receiveDamage();
    isAcceptingMoveInput = false;
    lastMove = MovingDirection::STAY;
}

void Player::ShowExplodeVFX() {
    auto* vfx = explodeVFX.get();
    if (!vfx) return;
    vfx->SetParent(nullptr, true);
    vfx->SetActive(true);
}

// Presentation --------------------------------------------------------------------------------

void Player::SetAnimator(MovingDirection direction) {
    if (auto* a = animator.get()) a->SetInteger("MovingDirection", static_cast<int>(direction));
}

void Player::ChangeSkin(int index) {
    auto* skin = skeleton.get();
    if (!skin) return;
    std::string_view name = PlayerSkinName(index);
    if (name.empty()) {
        // An item id the skeleton has no skin for: keep the character visible as the hero.
        Log::Warn("Player: no skin for item {}, showing hero", index);
        index = 0;
        name = PlayerSkinName(index);
    }
    skin->SetSkin(std::string(name));
    skin->SetToSetupPose();
    // The figure draws the look over the body layer behind it (CharacterArt), numbered like the
    // items; a skin without a look of its own leaves the plain body.
    if (auto* figure = skin->GetComponent<SpriteRenderer>())
        figure->sprite = CharacterArt::LookArt(index);
}

void Player::SetActiveHintArrows() {
    if (auto* arrows = hintArrows.get()) arrows->SetActive(true);
    ShowArrowForHint();
}

void Player::ShowArrowForHint() {
    auto* hint = ActiveHint();
    auto* arrows = hintArrows.get();
    if (!hint || !arrows) return;
    const int head = static_cast<int>(hint->ReturnCurrentHead());
    const auto& children = arrows->children();
    for (auto* arrow : children)
        arrow->SetActive(false);
    if (head >= 1 && head <= static_cast<int>(children.size())) children[head - 1]->SetActive(true);
}

void Player::HideArrowForABrief() {
    if (auto* arrows = hintArrows.get())
        for (auto* arrow : arrows->children())
            arrow->SetActive(false);
}

void Player::DisableArrow() {
    if (auto* arrows = hintArrows.get()) arrows->SetActive(false);
}
