/*
 * Runs the game inside a test by resetting its process-wide state, pointing it at scratch folders
 * and driving the engine frame by frame. Construction resets the stores, picks or builds an assets
 * folder, then makes the fake services and the engine that Install joins together. Input helpers
 * queue an event and then step, so the game has run a frame with it by the time they return. The
 * waiting helpers rest on StepUntil, and the higher game-flow calls build on those. Settings,
 * input, file paths and the game singletons are shared by the whole process, so two harnesses must
 * not live at once.
 */
#include "support/GameHarness.h"

#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdConsent.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/OnApplicationStart.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/services/GameService.h"
#include "game/services/TavrelRemoteConfig.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiWin.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace drift::test {
namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the six X characters in the string itself and creates the folder, which is why
// it gets a mutable buffer and why the same string is then returned as the path.
fs::path MakeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "drift-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("GameHarness: cannot make a scratch folder");
    return pattern;
}

} // namespace

fs::path GameHarness::SourceAssets() {
    return DRIFT_SOURCE_ASSETS;
}

// SmallLevels(2) yields l1.lvl and l2.lvl with level names L1 and L2; the maps are identical, so
// only the name tells them apart.
HarnessOptions SmallLevels(int count) {
    HarnessOptions options;
    for (int i = 1; i <= count; ++i)
        options.levels.push_back({"l" + std::to_string(i) + ".lvl",
                                  "name: L" + std::to_string(i) + "\n\n#####\n#@.*#\n###E#\n"});
    return options;
}

// The resets run before the engine exists, so nothing from an earlier test in the same process is
// seen by the new game.
GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    Log::SetConsoleLevel(options_.verboseLog ? LogLevel::Info : LogLevel::Warning);
    Log::ClearRecent();

    dataFolder_ = MakeScratchFolder();
    Settings::ResetMain();
    Files::SetDataFolder(dataFolder_);
    ProgressSaveLoad::Reset();
    OnApplicationStart::ResetForTests();

    if (!options_.assets.empty()) {
        assets_ = options_.assets;
    } else {
        const fs::path built = fs::path(DRIFT_TEST_BINARY_DIR) / "assets";
        std::error_code ec;
        // With an error code, a failed lookup counts as "not there" and falls back to the source
        // folder instead of throwing.
        assets_ = fs::exists(built / "levels", ec) ? built : SourceAssets();
    }
    if (!options_.levels.empty()) {
        // Everything but the levels is the real assets folder, seen through links.
        scratchAssets_ = MakeScratchFolder();
        // Link targets are made absolute because a relative one would be resolved from the scratch
        // folder. The levels folder is skipped here and made as a real one below, so writing test
        // levels cannot touch the real assets.
        for (const auto& item : fs::directory_iterator(assets_))
            if (item.path().filename() != "levels")
                fs::create_directory_symlink(fs::absolute(item.path()),
                                             scratchAssets_ / item.path().filename());
        fs::create_directory(scratchAssets_ / "levels");
        std::string list;
        for (const auto& [name, text] : options_.levels) {
            std::ofstream(scratchAssets_ / "levels" / name, std::ios::binary) << text;
            list += name + "\n";
        }
        // The list keeps the order of the options, one file name per line.
        std::ofstream(scratchAssets_ / "levels" / "levels.txt", std::ios::binary) << list;
        assets_ = scratchAssets_;
    }
    Assets::SetRoot(assets_);

    Random::Seed(options_.seed);
    Input::Reset();
    Input::SetScreenSize(kScreenWidth, kScreenHeight);

    fakes_ = std::make_unique<platform::FakeServices>();
    engine_ = std::make_unique<Engine>();
    if (options_.install) Install();
}

// The engine goes first, while the fakes and the data folder still exist for whatever the game
// does on shutdown. Folders are kept if DRIFT_KEEP_TEST_DATA is set to any value, even an empty
// one.
GameHarness::~GameHarness() {
    engine_.reset();
    Input::Reset();
    // A clock a test fixed must not leak into the next test.
    WallClock::UseSystem();
    ProgressSaveLoad::Reset();
    Settings::ResetMain();
    if (!std::getenv("DRIFT_KEEP_TEST_DATA")) {
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
        // remove_all deletes the links themselves and does not follow them, so the real assets
        // stay. The error code keeps a failed cleanup from throwing out of the destructor.
        if (!scratchAssets_.empty()) fs::remove_all(scratchAssets_, ec);
    }
}

// Tears down in dependency order, engine before the fakes it was given, and then repeats the setup
// on the same folders. It does not reseed Random or reset WallClock itself. Install runs even if
// the options had deferred it.
void GameHarness::Restart() {
    engine_.reset();
    fakes_.reset();
    Input::Reset();
    ProgressSaveLoad::Reset();
    Settings::ResetMain();
    OnApplicationStart::ResetForTests();
    Files::SetDataFolder(dataFolder_);
    Assets::SetRoot(assets_);
    Input::SetScreenSize(kScreenWidth, kScreenHeight);
    fakes_ = std::make_unique<platform::FakeServices>();
    engine_ = std::make_unique<Engine>();
    installed_ = false;
    Install();
}

Settings& GameHarness::settings() {
    return Settings::Main();
}

// A second call does nothing until Restart clears the flag.
void GameHarness::Install() {
    if (installed_) return;
    game::GameOptions gameOptions = options_.game;
    gameOptions.headless = true;
    // Consent is written only when the key is absent, so a value a test stored beforehand, or one
    // kept across Restart, wins.
    if (!options_.askAdConsent && !settings().HasKey(AdConsent::kKey))
        settings().SetInt(AdConsent::kKey, 1);
    game::Install(*engine_, gameOptions, fakes_->services());
    installed_ = true;
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Step(kFrame);
}

// The small subtraction absorbs float error before rounding up: 0.5 s is about 30 frames and must
// not become 31, while 0.51 s gives 30.6 and rounds up to 31.
void GameHarness::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}

bool GameHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // One last check, so a condition met by the final frame counts, and a budget of 0 still tests
    // it once.
    return done();
}

GameManager* GameHarness::gameManager() const {
    return GameManager::Instance;
}

int GameHarness::state() const {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->GameStateController().GetCurrentState() : -1;
}

bool GameHarness::WaitForServices(int maxFrames) {
    return StepUntil(
        [] {
            GameService* services = GameService::Instance();
            return services && services->AnalyticsInitialized &&
                   TavrelRemoteConfig::InitSuccess();
        },
        maxFrames);
}

bool GameHarness::WaitForLobby(int maxFrames) {
    return StepUntil(
        [] {
            GameManager* gm = GameManager::Instance;
            // The state alone is not enough: the level must have finished loading and its manager
            // must be present, since Finish relies on that manager.
            return gm && !gm->IsLevelLoading && gm->CurrentLevelManager() &&
                   gm->GameStateController().GetCurrentState() ==
                       static_cast<int>(GameState::LOBBY);
        },
        maxFrames);
}

void GameHarness::Play() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    UiController* ui = gm->GetUiController();
    if (ui && ui->UiMainLobby)
        ui->UiMainLobby->OnClickBtnPlay();
    else
        gm->StartCurrentLevel();
    Step();
}

// Play steps one frame before the level manager is looked up. The end state then has 120 frames, 2
// s, to arrive.
bool GameHarness::Finish(LevelResult result) {
    Play();
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->CurrentLevelManager()) return false;
    gm->CurrentLevelManager()->EndGame(result);
    return StepUntil([this] { return state() == static_cast<int>(GameState::END_GAME); }, 120);
}

bool GameHarness::CollectWin() {
    UiController* ui = UiController::Main();
    auto* win = ui ? dynamic_cast<UiWin*>(ui->UiWin.get()) : nullptr;
    // The checks run left to right, so the button is clicked only on a shown win screen, and a
    // refused click also gives false.
    if (!win || !win->IsShow() || !win->btnCollectGold || !win->btnCollectGold->Click())
        return false;
    return WaitForLobby();
}

// Takes four frames, one touch event in each. SwipeRight(200) begins at (270, 480), moves to (370,
// 480) and (470, 480), and ends there, so the game sees movement build up rather than a single
// jump.
void GameHarness::Swipe(Vec2 delta) {
    const Vec2 start{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    Input::QueueTouch(0, start, TouchPhase::Began);
    Step();
    Input::QueueTouch(0, {start.x + delta.x / 2, start.y + delta.y / 2}, TouchPhase::Moved);
    Step();
    Input::QueueTouch(0, {start.x + delta.x, start.y + delta.y}, TouchPhase::Moved);
    Step();
    Input::QueueTouch(0, {start.x + delta.x, start.y + delta.y}, TouchPhase::Ended);
    Step();
}

void GameHarness::Tap(Vec2 pixels) {
    Input::QueueTouch(0, pixels, TouchPhase::Began);
    Step();
    Input::QueueTouch(0, pixels, TouchPhase::Ended);
    Step();
}

void GameHarness::TapViewport(Vec2 viewport01) {
    Tap({viewport01.x * Input::screenWidth(), viewport01.y * Input::screenHeight()});
}

void GameHarness::PressKey(Key key) {
    Input::QueueKey(key);
    Step();
}

// True means the tap was delivered at the widget's centre, not that the widget reacted to it.
bool GameHarness::TapObject(GameObject& widget) {
    auto* rect = widget.GetComponent<RectTransform>();
    if (!rect) return false;
    Tap(rect->ScreenCenter());
    return true;
}

bool GameHarness::TapObject(const std::string& name) {
    GameObject* widget = FindByName(name);
    return widget && TapObject(*widget);
}

GameObject* GameHarness::FindByName(const std::string& name, bool includeInactive) const {
    for (const auto& object : engine_->AllObjects()) {
        // Objects already marked for destruction are passed over, so a test cannot get one that is
        // about to vanish.
        if (!object->IsAlive() || object->destroyRequested() || object->name() != name) continue;
        if (includeInactive || object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

GameObject* GameHarness::FindWithTag(const std::string& tag) const {
    return GameObject::FindWithTag(tag);
}

std::vector<int> GameHarness::LoadedSceneIndexes() const {
    std::vector<int> out;
    for (Scene* scene : engine_->LoadedScenes())
        out.push_back(scene->buildIndex());
    return out;
}

fs::path GameHarness::DataFile(const std::string& name) const {
    return dataFolder_ / name;
}

bool GameHarness::HasDataFile(const std::string& name) const {
    Files::Writer::Main().Drain(); // saves run off the frame
    std::error_code ec;
    return fs::exists(DataFile(name), ec);
}

std::optional<std::string> GameHarness::ReadDataFile(const std::string& name) const {
    // Waits for queued saves first, as in HasDataFile, so the bytes read are the latest.
    Files::Writer::Main().Drain();
    return Files::Read(DataFile(name));
}

// Replaces the whole file. A failed open leaves the stream in a failed state, so the check after
// the write reports that too.
void GameHarness::WriteDataFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(DataFile(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("GameHarness: cannot write " + name);
}

} // namespace drift::test
