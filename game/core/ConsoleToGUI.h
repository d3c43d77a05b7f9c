#pragma once
// An on-screen log, newest line first (a debug overlay). Lines may come from any thread;
// they are shown from the next frame on.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <mutex>
#include <string>
#include <vector>

class ConsoleToGUI : public drift::Behaviour {
public:
    static inline std::string myLog;
    std::string lastMessage;
    std::string lastStackTrace; // the engine's log has no stack traces; stays empty

    drift::Ref<drift::Text> textArea;

    static constexpr std::size_t kMaxLength = 5000;
    static constexpr std::size_t kKeptLength = 4000;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Adds one message to the front of myLog, trimming it to its newest part.
    static void Prepend(const std::string& message);

private:
    void TakePending();

    int listener_ = 0;
    std::mutex pendingMutex_;
    std::vector<std::string> pending_;
};

// The frame-rate text and the on-screen log on a canvas of their own, above everything;
// the game builds them only when asked to on the command line.
void InstallDebugOverlays();
