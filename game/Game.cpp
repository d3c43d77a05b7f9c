// The build list of the game and the main scene, built in code.
#include "game/Game.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderSystem.h"
#include "game/ads/AdManager.h"
#include "game/ads/MaxMediationController.h"
#include "game/audio/SoundManager.h"
#include "game/board/LevelBuilder.h"
#include "game/core/CameraController.h"
#include "game/core/ConsoleToGUI.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/core/OnApplicationStart.h"
#include "game/core/PrefabStorage.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/level/Catalogue.h"
#include "game/player/CharacterArt.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionManager.h"
#include "game/services/GameService.h"
#include "game/services/NotificationManager.h"
#include "game/ui/Screens.h"
#include "game/ui/UiController.h"

#include <exception>
#include <memory>
#include <new>

namespace drift::game {
namespace {

// Stands in a level scene whose file could not be read or built, so the game moves on to the
// next level instead of waiting for a level manager that never comes.
class BrokenLevel : public Behaviour {
public:
    explicit BrokenLevel(int buildIndex) : buildIndex_(buildIndex) {}
    void Start() override {
        if (GameManager::Instance) GameManager::Instance->OnLevelFailedToLoad(buildIndex_);
    }

private:
    int buildIndex_;
};

void BuildMainScene(const std::shared_ptr<const GameDataTables>& tables,
                    const GameOptions& options) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* cameraController = cameraObject->AddComponent<CameraController>();
    cameraController->camera = camera;

    GameObject* joystick = GameObject::Create("Movement");
    joystick->SetActive(false);

    UiController* ui = Screens::BuildMainScreens();
    if (ui) ui->ObjJoyStick = joystick;

    // The advert facade and the analytics subscriptions live for the run, as the main scene does.
    GameObject* adverts = GameObject::Create("AdManager");
    auto* mediation = adverts->AddComponent<MaxMediationController>();
    auto* adManager = adverts->AddComponent<AdManager>();
    adManager->MaxMediation = mediation;
    mediation->adsManager = adManager;
    GameObject::Create("Analytics")->AddComponent<AnalyticsReporter>();
    // Analytics and remote configuration start-up, and the reminders.
    GameObject::Create("GameService")->AddComponent<GameService>();
    GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    GameObject::Create("Attribution")->AddComponent<AttributionManager>();

    // The looks the presentation figures can wear, by HAT id.
    auto* prefabs = GameObject::Create("PrefabStorage")->AddComponent<PrefabStorage>();
    for (int id = 0; id < CharacterArt::kLookCount; ++id)
        prefabs->Hats.push_back(CharacterArt::HatTemplate(id));
    prefabs->DefaultHat = CharacterArt::HatTemplate(0);

    GameObject* managers = GameObject::Create("GameManager");
    auto* playerData = managers->AddComponent<PlayerDataManager>();
    if (tables) playerData->SetTables(tables);
    auto* gameManager = managers->AddComponent<GameManager>();
    gameManager->playerDataManager = playerData;
    gameManager->mainCamera = cameraController;
    gameManager->uiController = ui;
    if (tables) gameManager->dataTextureSkin = &tables->textureSkin;
    gameManager->movementJoystick = joystick;
    gameManager->startLevelAtOnce = options.startLevel;

    if (options.startOverlaySeconds > 0)
        LoadingStartManager::Build().timeLoading = options.startOverlaySeconds;
    if (options.debugOverlays) InstallDebugOverlays();
}

} // namespace

void Install(Engine& engine, const GameOptions& options, platform::Services& services) {
    GameContext::Install(engine, services);
    InstallPresentation(engine);
    // The single-instance templates the game creates on first use.
    SoundManager::RegisterTemplate();
    CharacterArt::RegisterTemplates();

    // The game still runs on broken tables (logged by the loader); what needs them shows nothing.
    std::shared_ptr<const GameDataTables> tables;
    if (auto loaded = DataTableLoader::TryLoadAll(Assets::Root()))
        tables = std::make_shared<const GameDataTables>(std::move(*loaded));

    std::vector<SceneDefinition> scenes;
    scenes.push_back({"Main", [tables, options](Scene&) { BuildMainScene(tables, options); }});

    auto catalogue = std::make_shared<level::Catalogue>(level::LoadCatalogue(Assets::Root()));
    if (catalogue->listError) Log::Error("{}", catalogue->listError->Message());
    for (std::size_t i = 0; i < catalogue->levels.size(); ++i) {
        const int buildIndex = static_cast<int>(i) + 1;
        const level::CatalogueLevel& entry = catalogue->levels[i];
        scenes.push_back(
            {entry.entry.file, [catalogue, i, buildIndex](Scene&) {
                 const level::CatalogueLevel& e = catalogue->levels[i];
                 if (!e.level) {
                     Log::Error("{}", e.error ? e.error->Message()
                                              : "level " + e.entry.file + " is missing");
                     GameObject::Create("BrokenLevel")->AddComponent<BrokenLevel>(buildIndex);
                     return;
                 }
                 try {
                     LevelBuilder::Build(*e.level);
                 } catch (const std::bad_alloc&) {
                     Log::OutOfMemory("building a level; it is skipped");
                     GameObject::Create("BrokenLevel")->AddComponent<BrokenLevel>(buildIndex);
                 } catch (const std::exception& error) {
                     Log::Error("Building level {} failed: {}", e.entry.file, error.what());
                     GameObject::Create("BrokenLevel")->AddComponent<BrokenLevel>(buildIndex);
                 }
             }});
    }
    engine.SetBuildList(std::move(scenes));

    // Before the first scene loads: the version check and the one-time progress migration.
    OnApplicationStart::OnBeforeSceneLoadRuntimeMethod();

    engine.LoadSceneAsync(0);
}

} // namespace drift::game
