#pragma once
// A small countdown label any screen may place: "mm:ss", red with a pulse once per second in
// the last five seconds.
#include "engine/ui/Graphic.h"

#include <string>

class UiRemainTimeToPlay : public drift::Behaviour {
public:
    drift::Ref<drift::Text> txtTime;
    drift::Ref<drift::Image> imgTimeRunner;
    float timeRemain = 0;

    static constexpr float kWarnBelowSeconds = 5;

    void ActiveUI(bool isActive);
    void SetLayout(float time);

    // "mm:ss" of a time in seconds, rounded to the nearest second (halves to even).
    static std::string FormatTime(float seconds);
};
