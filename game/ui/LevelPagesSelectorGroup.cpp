/*
 * Builds the level selector, numbers its buttons and keeps their looks in step with the saved
 * progress. Build lays out pages, buttons and dots from the scene count, Awake then walks the
 * pages to number the buttons and fill buttonsScripts in level order, and Open refreshes the looks
 * before the player sees them. A tap on a button goes through UiTop to close the panel and through
 * GameManager to load the level. Pausing and resuming are paired between Open and Close, and
 * currentIndex follows the scroller's page so that the dots match it.
 */
#include "game/ui/LevelPagesSelectorGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/ui/ElementTabBottom.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWidgets.h"

#include <algorithm>
#include <string>

// Each later test overrides the earlier ones, so their order is the ranking from Locked up to Won.
// Current needs no entry in the list: with an empty list and currentLevel 1, index 0 is still
// Current and can be tapped, while index 1 is Locked.
LevelLook LevelLookFor(const std::vector<LevelSelectorData>& progress, int index,
                       int currentLevel) {
    LevelLook look = LevelLook::Locked;
    const bool listed = index >= 0 && index < static_cast<int>(progress.size());
    if (listed && progress[index].reached) look = LevelLook::Reached;
    if (index == currentLevel - 1) look = LevelLook::Current;
    if (listed && progress[index].won) look = LevelLook::Won;
    return look;
}

// --- one level's button ---

void LevelSelectorButton::Awake() {
    // A button assigned beforehand is kept; otherwise the one on the same object is used.
    if (!button) button = GetComponent<drift::Button>();
    if (button) button->onClick.AddListener(this, &LevelSelectorButton::OnClickButtonLoadScene);
}

void LevelSelectorButton::OnClickButtonLoadScene() {
    if (auto* ui = UiController::Main(); ui && ui->UiTop) ui->UiTop->CloseLevelSelector();
    drift::Log::Info("Level selector: level {}", whichLevel);
    // The number passed is the one on the tile, counted from 1, not the position in the progress
    // list.
    if (auto* gm = GameManager::Instance) gm->LoadLevelWithIndex(whichLevel);
    UiSound::Button();
}

void LevelSelectorButton::SetNumber(int level) {
    whichLevel = level;
    if (text) text->SetText(std::to_string(level));
}

void LevelSelectorButton::SetLook(LevelLook look, const std::string& sprite) {
    look_ = look;
    if (imgHolder) imgHolder->sprite = sprite;
    // Only Locked refuses taps, so a level already won can be played again.
    if (button) button->interactable = look != LevelLook::Locked;
    if (checkedImg) checkedImg->SetActive(look == LevelLook::Won);
    if (lockedImg) lockedImg->SetActive(look == LevelLook::Locked);
    // Dark numbers on the cream tile, white ones on the coloured tiles.
    const bool onColour = look == LevelLook::Current || look == LevelLook::Won;
    if (text) text->color = onColour ? UiWidgets::kWhite : UiWidgets::kInk;
}

// --- the panel ---

void LevelPagesSelectorGroup::Awake() {
    if (!levelSelector) levelSelector = &gameObject();
    if (getOutOfLevelSelect)
        getOutOfLevelSelect->onClick.AddListener(this, &LevelPagesSelectorGroup::OnClickClose);
    // One scene of the build is not counted as a level, so 31 scenes give 30 levels; the max keeps
    // an empty build at 0 instead of -1.
    totalLevels = std::max(0, drift::SceneManager::sceneCountInBuildSettings() - 1);

    // Page p's slot s holds level p * levelPerPages + s + 1.
    levelButtons.clear();
    buttonsScripts.clear();
    int pages = 0;
    if (scrollViewController && scrollViewController->content) {
        for (drift::GameObject* page : scrollViewController->content->gameObject().children()) {
            int slot = 0;
            for (drift::GameObject* child : page->children()) {
                auto* script = child->GetComponent<LevelSelectorButton>();
                if (!script) continue;
                // Here pages is still the index of this page, as it is raised only after the inner
                // loop: the third button of the second page gets 1 * 20 + 2 + 1 = 23.
                const int level = pages * levelPerPages + slot + 1;
                // Only children with the script take a slot, so a decoration on a page would not
                // shift the numbers.
                ++slot;
                script->SetNumber(level);
                levelButtons.push_back(script->button);
                // The order matters: setUpSpriteAndUnlockedLevel takes position i as level i + 1,
                // which holds only while every page before the last has exactly levelPerPages
                // buttons.
                buttonsScripts.push_back(script);
                // Beyond the build's levels a button can never be tapped.
                if (level > totalLevels) script->SetLook(LevelLook::Locked, off);
            }
            ++pages;
        }
        scrollViewController->onPageChanged.AddListener(this,
                                                        &LevelPagesSelectorGroup::OnPageChanged);
    }
    // At least one page, so the dot row has a valid count even without a scroller.
    pageCounts = std::max(1, pages);
    InitTabBottom(pageCounts);
}

void LevelPagesSelectorGroup::OnPageChanged(int page) {
    // A report of the page already recorded needs no new dots and no log line.
    if (page == currentIndex) return;
    currentIndex = page;
    SetupTabBottom(currentIndex, pageCounts);
    drift::Log::Info("Level selector page {}", currentIndex + 1);
}

bool LevelPagesSelectorGroup::IsOpen() const {
    return levelSelector && levelSelector->activeSelf();
}

// Opening a panel that is already open still refreshes the looks and turns back to the current
// level's page, but it neither pauses nor raises the event again, so one Close undoes it.
void LevelPagesSelectorGroup::Open() {
    const bool wasOpen = IsOpen();
    if (levelSelector) levelSelector->SetActive(true);
    // Comes after the activation because it works on buttonsScripts and totalLevels, which Awake
    // fills.
    setUpSpriteAndUnlockedLevel();
    if (wasOpen) return;
    if (auto* gm = GameManager::Instance) gm->Pause();
    if (GameEvents* events = GameEvents::Current()) events->screenOpened.Raise({kScreenName});
    drift::Log::Info("Level selector opened on page {}", currentIndex + 1);
}

void LevelPagesSelectorGroup::Close() {
    // Without this check, a close of a hidden panel would resume a game that something else had
    // paused.
    if (!IsOpen()) return;
    levelSelector->SetActive(false);
    if (auto* gm = GameManager::Instance) gm->Resume();
    if (GameEvents* events = GameEvents::Current()) events->screenClosed.Raise({kScreenName});
}

void LevelPagesSelectorGroup::OnClickClose() {
    Close();
    UiSound::Button();
}

// Without a GameManager the current level is taken as 1, so the first level's button stays open.
void LevelPagesSelectorGroup::setUpSpriteAndUnlockedLevel() {
    auto* gm = GameManager::Instance;
    const int currentLevel = gm ? gm->CurrentLevel() : 1;
    const auto& progress = ProgressSaveLoad::gameDataList;
    for (std::size_t i = 0; i < buttonsScripts.size(); ++i) {
        LevelSelectorButton* button = buttonsScripts[i].get();
        // Buttons beyond the build keep the locked look that Awake gave them, even if the progress
        // list has an entry at their position.
        if (!button || button->whichLevel > totalLevels) continue;
        const LevelLook look = LevelLookFor(progress, static_cast<int>(i), currentLevel);
        // Reached and Locked share the plain tile; the lock badge and the refused tap set them
        // apart.
        button->SetLook(look, look == LevelLook::Won       ? done
                              : look == LevelLook::Current ? current
                                                           : off);
    }
    // Levels count from 1 and pages from 0: level 20 is on page 19 / 20 = 0 and level 21 on page
    // 20 / 20 = 1.
    if (scrollViewController) scrollViewController->GoToPage(PageOfLevel(currentLevel), false);
    // Read back from the scroller rather than taken from PageOfLevel, so the dots show the page it
    // reports.
    currentIndex = scrollViewController ? scrollViewController->currentPage() : 0;
    SetupTabBottom(currentIndex, pageCounts);
}

void LevelPagesSelectorGroup::SetupTabBottom(int currentTab, int countTab) {
    SetupTabDots(listObjTabBottom, currentTab, countTab);
}

void LevelPagesSelectorGroup::InitTabBottom(int countTab) {
    SetupTabBottom(scrollViewController ? scrollViewController->currentPage() : 0, countTab);
}

// --- layout ---

namespace {

constexpr int kColumns = 4;
constexpr float kTile = 180;
constexpr float kColumnStep = 214;
constexpr float kRowStep = 206;
constexpr float kPageHeight = 1040;

LevelSelectorButton* BuildLevelButton(drift::GameObject* page, int slot,
                                      const std::string& sprite) {
    using namespace UiWidgets;
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    // The columns land at x 219, 433, 647 and 861, evenly about the middle of the 1080 wide page.
    // A full page of 20 has five rows, from y 930 down to 106; more rows would run below the page.
    const drift::Vec2 at{540 + (column - 1.5f) * kColumnStep, kPageHeight - 110 - row * kRowStep};
    drift::Button* button =
        MakeButton(page, "Level" + std::to_string(slot + 1), {{0, 0}, at, {kTile, kTile}}, sprite);
    auto* script = button->gameObject().AddComponent<LevelSelectorButton>();
    script->button = button;
    script->imgHolder = button->gameObject().GetComponent<drift::Image>();
    script->text =
        Label(&button->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {170, 110}}, "", 72, kInk);
    script->text->wrap = false;
    drift::GameObject* check =
        Widget("Checked", &button->gameObject(), {{1, 1}, {-6, -6}, {74, 74}});
    AddImage(check, "art/ui/badge_check.svg");
    check->SetActive(false);
    script->checkedImg = check;
    drift::GameObject* lock = Widget("Locked", &button->gameObject(), {{1, 0}, {-8, 22}, {66, 66}});
    AddImage(lock, "art/ui/badge_lock.svg");
    script->lockedImg = lock;
    return script;
}

} // namespace

LevelPagesSelectorGroup* LevelPagesSelectorGroup::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    GameObject* root = Stretched(kScreenName, &canvas);
    root->SetActive(false);
    // A backdrop that keeps taps off what is behind; only the close button closes the panel.
    AddImage(Stretched("Dim", root), "", drift::Color{0, 0, 0, 0.72f}, true);
    GameObject* frame = PopupFrame(root, "Frame", {1000, 1500}, "LEVELS");

    auto* group = root->AddComponent<LevelPagesSelectorGroup>();
    group->levelSelector = root;
    group->getOutOfLevelSelect = MakeButton(
        frame, "BtnClose", {{1, 1}, {-20, -20}, {130, 130}, {0.5f, 0.5f}}, "art/ui/close.svg");

    // Pages as wide as the screen, so a neighbour page is off screen until it is dragged in.
    GameObject* viewport = Widget("Pages", root, {{0.5f, 0.5f}, {0, -60}, {1080, kPageHeight}});
    AddImage(viewport, "", drift::Color::Clear(), true); // a drag anywhere on the pages
    auto* snap = viewport->AddComponent<drift::ScrollSnap>();
    snap->wheelAndKeys = true;
    GameObject* content =
        Widget("Content", viewport, {{0, 0}, {0, 0}, {1080, kPageHeight}, {0, 0}});
    snap->content = content->GetComponent<drift::RectTransform>();
    group->scrollViewController = snap;

    const int levels = std::max(0, drift::SceneManager::sceneCountInBuildSettings() - 1);
    const int perPage = group->levelPerPages;
    // Rounds up: 41 levels give (41 + 19) / 20 = 3 pages. With no levels the max still leaves one
    // empty page, which also keeps the dot spacing below from dividing by zero.
    const int pages = std::max(1, (levels + perPage - 1) / perPage);
    for (int p = 0; p < pages; ++p) {
        // Pages stand side by side, page p starting at p * 1080, the width of the viewport.
        GameObject* page = Widget("Page" + std::to_string(p + 1), content,
                                  {{0, 0}, {p * 1080.0f, 0}, {1080, kPageHeight}, {0, 0}});
        // The last page takes the remainder: with 41 levels, the third page gets 41 - 40 = 1
        // button.
        const int onPage = std::min(perPage, std::max(0, levels - p * perPage));
        for (int s = 0; s < onPage; ++s)
            BuildLevelButton(page, s, group->off);
    }

    // One dot per page under the pages.
    GameObject* dots = Widget("Dots", frame, {{0.5f, 0}, {0, 100}, {900, 60}});
    // Up to 10 pages keep the full step of 86; from 11 on it shrinks, to about 81.8 for 11, so the
    // row stays within its 900.
    const float dotStep = std::min(86.0f, 900.0f / pages);
    for (int p = 0; p < pages; ++p) {
        // Offsets are centred on the row: three pages give -86, 0 and 86, and two give -43 and 43.
        GameObject* dot = Widget("Dot" + std::to_string(p + 1), dots,
                                 {{0.5f, 0.5f}, {(p - (pages - 1) / 2.0f) * dotStep, 0}, {72, 36}});
        auto* tab = dot->AddComponent<ElementTabBottom>();
        tab->imgIcon = AddImage(dot, tab->listSprTab[1]);
        // Added in page order, because SetupTabDots uses the page number as the index into this
        // list.
        group->listObjTabBottom.push_back(tab);
    }
    return group;
}
