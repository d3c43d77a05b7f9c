#pragma once
// The guidance objects of the tutorials, in the art's style: a gloved hand that shows a swipe
// over the character, a hand pointing at a target, and hands pointing at the in-game bar's hint
// and skip buttons, each with a short caption on a cream panel. Every one is built inactive
// under a parent of the level scene and animates itself while shown.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace drift {
class SpriteRenderer;
}

namespace TutorialGuidance {

// A level's tutorial guidance draws over the in-game bar and under the top bar.
inline constexpr int kCanvasOrder = 5;

struct Swipe {
    drift::GameObject* root = nullptr;
    drift::GameObject* hand = nullptr;
    drift::GameObject* trail = nullptr; // the faint arrow the hand runs along
};
// A swipe shown from `from` (world) along `way`, a unit vector, with its caption.
Swipe BuildSwipe(drift::GameObject* parent, drift::Vec3 from, drift::Vec2 way,
                 const std::string& caption);
// A hand pointing down at a point of the world (a target), bobbing, with its caption.
drift::GameObject* BuildWorldPointer(drift::GameObject* parent, drift::Vec3 at,
                                     const std::string& caption);
// A hand under the in-game bar's button at `buttonX` (canvas units from the right edge),
// pointing up at it, with its caption.
drift::GameObject* BuildButtonPointer(drift::GameObject* parent, const std::string& name,
                                      float buttonX, const std::string& caption);

} // namespace TutorialGuidance

// Moves its object from `from` to `from + way * reach` again and again, fading its sprite in at
// the start and out at the end: a finger drawing a swipe. Real time, so a paused game still
// shows it.
class SwipeGesture : public drift::Behaviour {
public:
    static constexpr float kPeriod = 1.6f;
    drift::Vec3 from{};
    drift::Vec2 way{0, 1};
    float reach = 5;

    void OnEnable() override;
    void Update() override;

private:
    float phase_ = 0;
};
