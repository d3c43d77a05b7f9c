#include "game/ui/UiRemainTimeToPlay.h"

#include "engine/core/Tween.h"
#include "game/ui/UiSound.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {
constexpr drift::Color kWarnColor{0.93f, 0.23f, 0.23f, 1};
}

std::string UiRemainTimeToPlay::FormatTime(float seconds) {
    // nearbyint rounds a half to the even second under the default rounding mode.
    const long long total = static_cast<long long>(std::nearbyint(std::max(0.0f, seconds)));
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    return fmt::format("{:02}:{:02}", minutes, secs);
}

void UiRemainTimeToPlay::ActiveUI(bool isActive) {
    if (!txtTime) return;
    txtTime->gameObject().SetActive(isActive);
    txtTime->color = drift::Color::White();
}

void UiRemainTimeToPlay::SetLayout(float time) {
    timeRemain = std::max(0.0f, time);
    if (!txtTime) return;
    std::string text = FormatTime(timeRemain);
    if (timeRemain < kWarnBelowSeconds && text != txtTime->text) {
        txtTime->color = kWarnColor;
        drift::Transform& t = txtTime->transform();
        // A pulse still running would otherwise leave the label larger each second.
        drift::Tweens::Kill(t, true);
        drift::Tweens::PunchScale(t, t.localScale() * 0.2f, 0.2f, 5, 1.0f).SetUpdate(true);
        UiSound::OverTime();
    }
    txtTime->SetText(std::move(text));
}
