#pragma once
// The full-screen waiting overlay shown while a rewarded video or the review dialog is being
// fetched. It hides itself after a time-out (real time), unless hidden first.
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/Singleton.h"

#include <string>

class WaitingCanvas : public Singleton<WaitingCanvas> {
public:
    static constexpr const char* kTemplate = "Popup/WaitingCanvas";
    static inline const SingletonAttribute singletonAttribute{kTemplate, true};
    static constexpr float kDefaultTimeout = 15.0f;

    // The template's builder: lays the overlay out on its root object.
    static void Build(drift::GameObject& root);

    drift::Ref<drift::Text> text;

    bool isShow() const { return isShow_; }
    bool HasPendingTimeOut() const { return timeOutDisposable.IsActive(); }

    void Awake() override;
    // The time-out action is owner-bound: `Show("", {*this, [this] { ... }})`.
    void Show(const std::string& txt, drift::Callback<void()> timeoutAction = nullptr,
              float timeout = kDefaultTimeout);
    void Hide();

private:
    bool isShow_ = false;
    drift::Tween timeOutDisposable;
};
