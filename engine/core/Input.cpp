/*
 * Turns input events that arrive at any moment into a picture that stays fixed for a whole frame.
 * The Queue functions collect touches, keys and scrolling, BeginFrame() publishes them, and the
 * getters read only what was published. The state has no lock, so calls must not overlap between
 * threads.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <deque>

namespace drift::Input {

namespace {
struct State {
    std::deque<Touch> queued;
    std::vector<Touch> frame;
    std::vector<Key> queuedKeys;
    std::vector<Key> keys;
    Vec2 queuedScroll;
    Vec2 scroll;
    int width = 540;
    int height = 960;
};
State& S() {
    static State s;
    return s;
}
} // namespace

int touchCount() { return static_cast<int>(S().frame.size()); }
// An index outside 0 to touchCount() - 1 throws std::out_of_range.
Touch GetTouch(int index) { return S().frame.at(static_cast<size_t>(index)); }
const std::vector<Touch>& touches() { return S().frame; }
bool GetKeyDown(Key key) {
    auto& k = S().keys;
    return std::find(k.begin(), k.end(), key) != k.end();
}
Vec2 mouseScrollDelta() {
    return S().scroll;
}
bool anyThisFrame() {
    const State& s = S();
    return !s.frame.empty() || !s.keys.empty() || s.scroll.x != 0 || s.scroll.y != 0;
}
int screenWidth() { return S().width; }
int screenHeight() { return S().height; }
void SetScreenSize(int width, int height) {
    // At least 1 is kept, so a size of 0 from a minimised window cannot cause a division by zero.
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void QueueTouch(int fingerId, Vec2 position, TouchPhase phase) {
    S().queued.push_back({fingerId, position, phase});
}
void QueueKey(Key key) { S().queuedKeys.push_back(key); }
void QueueScroll(Vec2 notches) {
    S().queuedScroll = S().queuedScroll + notches;
}

void BeginFrame() {
    State& s = S();
    // Fingers still down from last frame stay visible as stationary unless they move.
    std::vector<Touch> next;
    // Ended and canceled touches are dropped here, so each is visible for exactly one frame.
    for (const Touch& t : s.frame)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            next.push_back({t.fingerId, t.position, TouchPhase::Stationary});
    // A press and release of one finger queued together are spread out: the press shows this
    // frame, the release in the next. Later events of a finger already seen are passed over too,
    // which keeps their order.
    std::vector<int> seen;
    for (auto it = s.queued.begin(); it != s.queued.end();) {
        if (std::find(seen.begin(), seen.end(), it->fingerId) != seen.end()) {
            ++it; // one event per finger per frame; the rest wait
            continue;
        }
        seen.push_back(it->fingerId);
        auto cur = std::find_if(next.begin(), next.end(),
                                [&](const Touch& t) { return t.fingerId == it->fingerId; });
        if (cur != next.end()) *cur = *it;
        else next.push_back(*it);
        it = s.queued.erase(it);
    }
    s.frame = std::move(next);
    // Keys are not held over: after the swap last frame's keys sit in queuedKeys and are cleared,
    // so a key press lasts one frame.
    s.keys.swap(s.queuedKeys);
    s.queuedKeys.clear();
    s.scroll = s.queuedScroll;
    s.queuedScroll = {};
}

// Drops pending and published input alike but keeps the screen size.
void Reset() {
    State& s = S();
    s.queued.clear();
    s.frame.clear();
    s.queuedKeys.clear();
    s.keys.clear();
    s.queuedScroll = {};
    s.scroll = {};
}

} // namespace drift::Input
