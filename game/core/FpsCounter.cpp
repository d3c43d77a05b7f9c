/*
 * Averages the frame rate over a refresh window: 30 frames in 0.5 s show as 60.0. The frame that
 * computes it is not counted.
 */
#include "game/core/FpsCounter.h"

#include <fmt/format.h>

void FpsCounter::Update() {
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += drift::Time::deltaTime();
        ++m_frameCounter;
    } else {
        m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
        m_frameCounter = 0;
        m_timeCounter = 0;
    }
    if (fpsCounter) fpsCounter->SetText(fmt::format("{:.1f}", m_lastFramerate));
}
