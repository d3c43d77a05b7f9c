#include "game/player/SwipeManager.h"

#include "engine/core/Input.h"
#include "game/player/Player.h"

using namespace drift;

void SwipeManager::fastSwipe(Player& player) {
    // The arrow keys and WASD arrive as whole swipes; they do not touch the drag state.
    if (Input::GetKeyDown(Key::Left))
        player.runSwipe([&player] { return player.onSwipeLeft(); });
    else if (Input::GetKeyDown(Key::Right))
        player.runSwipe([&player] { return player.onSwipeRight(); });
    else if (Input::GetKeyDown(Key::Up))
        player.runSwipe([&player] { return player.onSwipeUp(); });
    else if (Input::GetKeyDown(Key::Down))
        player.runSwipe([&player] { return player.onSwipeDown(); });

    if (Input::touchCount() < 1) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        startTouchPosition = touch.position;
        player.SpinUp();
        return;
    }
    // Without this the spinner, once wound up, would spin and buzz for the rest of the level.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        player.SpinDown();
        return;
    }
    if (touch.phase != TouchPhase::Moved) return;

    currentPosition = touch.position;
    const float dx = currentPosition.x - startTouchPosition.x;
    const float dy = currentPosition.y - startTouchPosition.y;
    Player::swipeFunction fc;
    if (dx < -swipeRange)
        fc = [&player] { return player.onSwipeLeft(); };
    else if (dx > swipeRange)
        fc = [&player] { return player.onSwipeRight(); };
    else if (dy > swipeRange)
        fc = [&player] { return player.onSwipeUp(); };
    else if (dy < -swipeRange)
        fc = [&player] { return player.onSwipeDown(); };
    if (!fc) return;
    player.runSwipe(fc);
    startTouchPosition = currentPosition;
}
