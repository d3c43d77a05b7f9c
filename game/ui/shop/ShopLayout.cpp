#include "game/ui/shop/ShopLayout.h"

#include "game/ui/UiWidgets.h"

using namespace drift;
using namespace UiWidgets;

namespace ShopLayout {

GameObject* TitledPanel(UICanvasPopup& screen, const std::string& title, Ref<Button>& close) {
    GameObject& root = screen.gameObject();
    // The lobby's play area lies under the screen: the dim takes every tap around the panel.
    screen.btnBG = CreateDimmedBackground(root, 0.55f, "Dim");
    GameObject* panel = Widget("Panel", &root, {{0.5f, 0}, {0, 170}, {1040, 1590}, {0.5f, 0}});
    AddImage(panel, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(panel, "Title", {{0.5f, 1}, {0, -56}, {700, 96}}, title, 66, kWhite);
    close =
        MakeButton(panel, "BtnClose", {{1, 1}, {10, 0}, {130, 130}, {1, 1}}, "art/ui/close.svg");
    return panel;
}

} // namespace ShopLayout
