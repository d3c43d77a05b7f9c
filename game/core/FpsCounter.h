#pragma once
// An on-screen frame rate, refreshed every m_refreshTime seconds (a debug overlay).
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class FpsCounter : public drift::Behaviour {
public:
    drift::Ref<drift::Text> fpsCounter;
    float m_refreshTime = 0.5f;

    int m_frameCounter = 0;
    float m_timeCounter = 0;
    float m_lastFramerate = 0;

    void Update() override;
};
