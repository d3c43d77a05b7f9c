/*
 * Moves a player or push box from one cell to its partner on trigger entry. Traveller hides which
 * of the two it is, and Arrivals lets the receiving cell recognise what it was sent, so it is not
 * sent back. A transfer registers the traveller with the partner, then changes its position and
 * sets its flag. Row cells are paired in Awake because their Start reads the partner's position.
 */
#include "game/board/VentScript.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardSounds.h"
#include "game/board/PushBox.h"
#include "game/player/Player.h"

#include <algorithm>

using namespace drift;

Traveller Traveller::Of(Collider2D& other) {
    Traveller t;
    if (other.CompareTag("Player"))
        t.player = other.gameObject().GetComponent<Player>();
    else if (other.CompareTag("PushBox"))
        t.box = other.gameObject().GetComponent<PushBox>();
    return t;
}

bool Traveller::justTeleported() const {
    return player ? player->isJustTeleported : box && box->isJustTeleported;
}

GameObject* Traveller::object() const {
    return player ? &player->gameObject() : box ? &box->gameObject() : nullptr;
}

// Answering true uses up the expectation, so a second entry by the same object counts as a new
// one.
bool Arrivals::IsArrival(Collider2D& other) {
    if (expected_.get() != &other.gameObject()) return false;
    expected_ = nullptr;
    return true;
}

// Drops an expectation that no entry used up, so it cannot swallow a later visit by the same
// object.
void Arrivals::Left(Collider2D& other) {
    if (expected_.get() == &other.gameObject()) expected_ = nullptr;
}

// Needs a player or a box, since with neither it would dereference a null box; both callers return
// before that. The z position is kept, so drawing depth does not change with the move.
void Traveller::MoveTo(Vec3 where) const {
    Transform& t = player ? player->transform() : box->transform();
    t.SetPosition({where.x, where.y, t.position().z});
    (player ? player->isJustTeleported : box->isJustTeleported) = true;
}

// Vents --------------------------------------------------------------------------------------

void VentScript::Start() {
    if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
        sprite->color = colorOfThis;
    // Read once, so a partner that moves afterwards is not followed.
    if (auto* to = destinationVent.get()) destinationLocation = to->transform().position();
}

void VentScript::ShowInUse(bool inUse) {
    if (transform().childCount() < 2) return;
    transform().GetChild(0).gameObject().SetActive(!inUse);
    transform().GetChild(1).gameObject().SetActive(inUse);
}

void VentScript::OnTriggerEnter2D(Collider2D& other) {
    const Traveller t = Traveller::Of(other);
    // IsArrival comes before the flag test because it also clears the expectation. The other way
    // round, a flag still set would skip that and leave the entry pending.
    if ((!t.player && !t.box) || arrivals.IsArrival(other) || t.justTeleported()) return;
    // The far end of a one-way pair has nowhere to send anything.
    auto* to = destinationVent.get();
    if (!to) return;
    // Boxes pass without changing the look, since the exit handler restores it only for the
    // player.
    if (t.player) {
        ShowInUse(true);
        to->ShowInUse(true);
    }
    to->arrivals.Expect(t);
    t.MoveTo(destinationLocation);
    BoardSounds::GoVent();
}

void VentScript::OnTriggerExit2D(Collider2D& other) {
    arrivals.Left(other);
    // Each end resets only itself, when the player leaves its own trigger.
    if (other.CompareTag("Player")) StartRoutine(IdleAgainLater());
}

Routine VentScript::IdleAgainLater() {
    co_await Wait(kInUseAfter);
    ShowInUse(false);
}

// Line teleporters ---------------------------------------------------------------------------

void VentLineTeleport::Start() {
    if (auto* to = destinationVent.get()) destinationLocation = to->transform().position();
}

void VentLineTeleport::OnTriggerEnter2D(Collider2D& other) {
    const Traveller t = Traveller::Of(other);
    if ((!t.player && !t.box) || arrivals.IsArrival(other) || t.justTeleported()) return;
    auto* to = destinationVent.get();
    if (!to) return;
    to->arrivals.Expect(t);
    if (t.player) {
        Rigidbody2D* body = t.player->rgbd.get();
        // Without a body the velocity counts as zero and only the position changes.
        const Vec2 v = body ? body->velocity() : Vec2{};
        inVelocity = {v.x, v.y, 0};
        // The body is at rest while its position jumps, then gets back the same velocity, so {50,
        // 0} going in is {50, 0} coming out.
        if (body) body->SetVelocity({0, 0});
        t.MoveTo(destinationLocation);
        if (body) body->SetVelocity({inVelocity.x, inVelocity.y});
    } else {
        t.MoveTo(destinationLocation);
    }
    BoardSounds::GoBlackHole();
}

void VentLineTeleport::OnTriggerExit2D(Collider2D& other) {
    arrivals.Left(other);
}

void LineTeleporterScript::Awake() {
    auto rowOf = [this](int child, std::vector<Ref<GameObject>>& row) {
        row.clear();
        // A missing child leaves its row empty, which makes the pair count below 0.
        if (transform().childCount() <= child) return;
        for (GameObject* cell : transform().GetChild(child).gameObject().children())
            row.emplace_back(cell);
    };
    rowOf(0, col1);
    rowOf(1, col2);
    col1Arr = col1;
    col2Arr = col2;
    // Rows of 5 and 3 cells give 3 pairs, so cells 3 and 4 of the longer row are not linked here.
    const size_t pairs = std::min(col1.size(), col2.size());
    for (size_t i = 0; i < pairs; ++i) {
        auto* a = col1[i]->GetComponentInChildren<VentLineTeleport>(true);
        auto* b = col2[i]->GetComponentInChildren<VentLineTeleport>(true);
        if (!a || !b) continue;
        // Linking both ways lets either row act as the entrance.
        a->destinationVent = b;
        b->destinationVent = a;
    }
}
