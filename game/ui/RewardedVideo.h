#pragma once
// A rewarded video asked for straight from a button: the ad manager logs its own failures, the
// player reads "No Video!" or "No Internet!" when none can be shown, and the button sound plays
// in every case (unless the button has no sound of its own). `onRewarded` is owner-bound and runs
// later, when the video pays out.
#include "engine/core/Callback.h"
#include "game/core/Types.h"

#include <string>

RewardAdStatus AskRewardedVideo(drift::Callback<void(int)> onRewarded, const std::string& placement,
                                bool buttonSound = true);
