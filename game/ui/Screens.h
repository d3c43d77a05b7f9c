#pragma once
// Assembles the screens of the main scene: the root canvases in their order, each screen laid
// out by its own Build under its canvas, and the templates of the popups created on first use.
class UiController;

namespace Screens {

// Registers "Popup/WaitingCanvas" and "Popup/PopupDialogCanvas". Safe to call again.
void RegisterTemplates();

// Builds every screen of the main scene with its controller (and registers the templates).
// Call it while the main scene is being built; the caller hands the controller to the game
// manager.
UiController* BuildMainScreens();

// Sorting orders of the root canvases, back to front.
inline constexpr int kBackdropOrder = -100; // behind the level
inline constexpr int kScreensOrder = 0;
inline constexpr int kTopBarOrder = 10;
inline constexpr int kPopupsOrder = 20;
inline constexpr int kLoadingOrder = 100;
inline constexpr int kWaitingOrder = 200;
inline constexpr int kDialogOrder = 300;

} // namespace Screens
