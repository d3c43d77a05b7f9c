#pragma once
// Touches, keys and the screen size as the game reads them each frame. The front end (or a test)
// queues raw events; the engine hands at most one event per finger to each frame so a quick tap
// is still seen as began, then ended.
#include "engine/core/Math.h"

#include <vector>

namespace drift {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position; // pixels, origin at the bottom left like the game expects
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, Back, Enter, Space, F1, F2, F3, F11 };

namespace Input {
int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& touches();
bool GetKeyDown(Key key);
// The mouse wheel's movement this frame in notches: y up (away from the player) is positive,
// x to the right is positive. Zero on devices without a wheel.
Vec2 mouseScrollDelta();
// Whether the player did anything this frame: a finger or button down, a key, the wheel.
bool anyThisFrame();

// Screen (window or render target) size in pixels.
int screenWidth();
int screenHeight();
void SetScreenSize(int width, int height);

// Queue raw input; it becomes visible at the next frame's input phase.
void QueueTouch(int fingerId, Vec2 position, TouchPhase phase);
void QueueKey(Key key);
void QueueScroll(Vec2 notches);
// Called by the engine at the start of each frame.
void BeginFrame();
void Reset();
} // namespace Input

} // namespace drift
