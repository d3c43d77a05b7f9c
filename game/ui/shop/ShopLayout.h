#pragma once
// What the shop and the wheel share in their layout: a dim over the lobby that takes every tap
// around a tall titled panel (the screen's background button), and the panel's close button in
// its top right corner.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/UICanvasPopup.h"

#include <string>

namespace ShopLayout {

// The panel under `root`, leaving the top bar above it and the banner's band below.
drift::GameObject* TitledPanel(UICanvasPopup& screen, const std::string& title,
                               drift::Ref<drift::Button>& close);

} // namespace ShopLayout
