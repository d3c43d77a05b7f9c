#pragma once
// The one-line message dialog ("No Video!", "No Internet!") shared by every screen. It stays
// until closed; a second Show while open replaces the text.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Singleton.h"

#include <string>

class PopupDialogCanvas : public Singleton<PopupDialogCanvas> {
public:
    static constexpr const char* kTemplate = "Popup/PopupDialogCanvas";
    static inline const SingletonAttribute singletonAttribute{kTemplate, true};

    // The template's builder: lays the dialog out on its root object.
    static void Build(drift::GameObject& root);

    drift::Ref<drift::Text> text;
    drift::Ref<drift::Button> btnClose;

    bool isShow() const { return isShow_; }

    void Awake() override;
    void Show(const std::string& txt);
    // Bound to the close button and the dim around the panel; plays the button sound when it
    // closes a shown dialog.
    void Hide();

private:
    bool isShow_ = false;
};
