/*
 * Gathers log lines into one text and builds the canvas that shows it, along with a frame-rate
 * label. The log listener only queues lines under a mutex; LateUpdate moves them into the static
 * myLog and hands that to the text. Disabling unsubscribes first, then drains what is still
 * queued.
 */
#include "game/core/ConsoleToGUI.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FpsCounter.h"

void ConsoleToGUI::Prepend(const std::string& message) {
    myLog = message + "\n" + myLog;
    // Cutting well below the limit spaces the trims out: 5000 bytes stay whole, 5001 drop to about
    // 4000, leaving some 1000 bytes of room.
    if (myLog.size() <= kMaxLength) return;
    std::size_t keep = kKeptLength;
    // Never cut inside a UTF-8 character.
    while (keep > 0 && (static_cast<unsigned char>(myLog[keep]) & 0xC0) == 0x80)
        --keep;
    myLog.resize(keep);
}

void ConsoleToGUI::OnEnable() {
    // A second subscription would queue every line twice.
    if (listener_) return;
    listener_ = drift::Log::AddListener([this](const drift::LogLine& line) {
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(line.text);
    });
}

void ConsoleToGUI::OnDisable() {
    if (listener_) drift::Log::RemoveListener(listener_);
    // Zero lets OnEnable subscribe again and makes the repeat call from OnDestroy skip the
    // removal.
    listener_ = 0;
    TakePending();
}

void ConsoleToGUI::OnDestroy() {
    OnDisable();
}

void ConsoleToGUI::TakePending() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(pendingMutex_);
        // Swapping keeps the lock short, so logging threads needn't wait while Prepend rebuilds
        // the text.
        lines.swap(pending_);
    }
    for (std::string& line : lines) {
        Prepend(line);
        // The move must follow Prepend, which still reads the line.
        lastMessage = std::move(line);
    }
}

void ConsoleToGUI::LateUpdate() {
    TakePending();
    if (textArea) textArea->SetText(myLog);
}

void InstallDebugOverlays() {
    using namespace drift;
    Engine::Get().BeginBatch();
    GameObject* root = GameObject::Create("DebugOverlays");
    root->AddComponent<RectTransform>()->StretchToParent();
    root->AddComponent<Canvas>()->sortingOrder = 2000;

    // The log fills the screen less 10 units on every side.
    GameObject* console = GameObject::Create("Console", root);
    auto* area = console->AddComponent<RectTransform>();
    area->StretchToParent();
    area->sizeDelta = {-20, -20};
    auto* text = console->AddComponent<Text>();
    text->fontSize = 24;
    text->alignment = TextAnchor::UpperLeft;
    text->color = {1, 1, 1, 0.85f};
    text->raycastTarget = false;
    console->AddComponent<ConsoleToGUI>()->textArea = text;

    GameObject* fps = GameObject::Create("Fps", root);
    auto* corner = fps->AddComponent<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->pivot = {1, 1};
    corner->SetSize({200, 60});
    corner->SetAnchoredPosition({-10, -10});
    auto* label = fps->AddComponent<Text>();
    label->fontSize = 40;
    label->alignment = TextAnchor::UpperRight;
    label->color = {1, 1, 0.4f, 1};
    label->raycastTarget = false;
    fps->AddComponent<FpsCounter>()->fpsCounter = label;
    Engine::Get().EndBatch();
}
