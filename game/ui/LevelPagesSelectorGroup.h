#pragma once
// The level selector: every level of the build as a numbered button on pages of 20, flipped
// like a phone's pages (drag and flick, the mouse wheel and the left and right keys), with a row
// of page dots under them. A button shows whether its level is locked, reached, the current one
// or won, by shape and badge as well as colour; tapping an open one closes the panel and loads
// that level. The top bar opens it; the game is paused while it is open, so a drag across the
// pages never reaches the board behind.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollSnap.h"
#include "game/data/LevelSelectorData.h"

#include <string>
#include <vector>

class ElementTabBottom;

// What a level button shows.
enum class LevelLook { Locked, Reached, Current, Won };

// One level's button: its number, its tile and the badges of a won and a locked level.
class LevelSelectorButton : public drift::Behaviour {
public:
    int whichLevel = 0;
    drift::Ref<drift::Text> text;
    drift::Ref<drift::Image> imgHolder;
    drift::Ref<drift::GameObject> checkedImg;
    drift::Ref<drift::GameObject> lockedImg;
    drift::Ref<drift::Button> button;

    void Awake() override;
    // Bound to the button's tap: close the panel, load the level, play the button sound.
    void OnClickButtonLoadScene();

    void SetNumber(int level);
    void SetLook(LevelLook look, const std::string& sprite);
    LevelLook Look() const { return look_; }

private:
    LevelLook look_ = LevelLook::Locked;
};

class LevelPagesSelectorGroup : public drift::Behaviour {
public:
    // Lays the panel out under its canvas, inactive, with one page per 20 levels of the build.
    static LevelPagesSelectorGroup* Build(drift::GameObject& canvas);
    // The panel's object, and its name in the screen opened and closed events.
    static constexpr const char* kScreenName = "LevelSelector";

    drift::Ref<drift::Button> getOutOfLevelSelect;
    drift::Ref<drift::GameObject> levelSelector; // the panel itself
    std::vector<drift::Ref<drift::Button>> levelButtons;
    std::vector<drift::Ref<LevelSelectorButton>> buttonsScripts;
    int totalLevels = 0;
    int levelPerPages = 20;
    std::string off = "art/ui/level_tile.svg";
    std::string done = "art/ui/level_tile_won.svg";
    std::string current = "art/ui/level_tile_current.svg";
    std::vector<drift::Ref<ElementTabBottom>> listObjTabBottom;
    drift::Ref<drift::ScrollSnap> scrollViewController;
    int currentIndex = 0;
    // Dots drawn after a page change; the number of pages, so both drawings agree.
    int pageCounts = 5;

    // Numbers the buttons page by page and binds the close button and the page changes.
    void Awake() override;

    bool IsOpen() const;
    // Shows the panel on the current level's page with fresh looks, and pauses the game.
    void Open();
    // Hides the panel and resumes the game; nothing when it is closed.
    void Close();
    // The close button (and Escape): close with the button sound.
    void OnClickClose();

    // Refreshes every button from the progress list, then turns to the current level's page.
    void setUpSpriteAndUnlockedLevel();
    void SetupTabBottom(int currentTab, int countTab);
    void InitTabBottom(int countTab);

    // The page of a level (from 1).
    int PageOfLevel(int level) const { return level < 1 ? 0 : (level - 1) / levelPerPages; }

private:
    void OnPageChanged(int page);
};

// The look of level i + 1's button from the progress list: none past the list is locked, a
// reached one open, the current level current, a won one won (a won current level shows won).
LevelLook LevelLookFor(const std::vector<LevelSelectorData>& progress, int index, int currentLevel);
