#pragma once
// The engine: owns every object, runs the frame, loads scenes, keeps time.
//
// One frame, in order:
//   scene loads and unloads requested earlier complete
//   input
//   physics steps, each: pending Starts, FixedUpdate, systems' step (world step, contact
//     reports), routines waiting for the physics step
//   pending Starts, Update, routines, LateUpdate, tweens, drawing, end-of-frame routines
//   deferred destruction
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace drift {

class Component;
class GameObject;
class Behaviour;
class RoutineScheduler;
class TweenManager;

// A scene: a set of root objects. Index 0 of the build list is the main scene.
class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    int buildIndex_ = -1;
    std::string name_;
    bool loaded_ = false;
};

// An entry of the build list: a name and the code that fills the scene with its objects.
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

enum class LoadSceneMode { Single, Additive };

// The state of an asynchronous scene load or unload; `completed` runs when it is done (while
// its owner lives).
struct AsyncOperation {
    bool isDone = false;
    Callback<void()> completed;
};

// Something the engine drives each frame that is not a component: the physics world, the
// renderer, the audio device.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}
    // Right after this frame's touches and keys became visible, before physics and Update.
    virtual void OnInput() {}
    virtual void OnFixedStep(float dt) {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

struct TimeState {
    float deltaTime = 0;         // scaled; the fixed step inside physics callbacks
    float unscaledDeltaTime = 0;
    float time = 0;              // scaled game time since start
    float unscaledTime = 0;
    float fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxCatchUpSteps = 8;
    int targetFrameRate = 60;
    long frameCount = 0;
    float lastInputTime = 0; // unscaled time of the last frame with any input
    bool inFixedStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Exactly one exists at a time.
    static Engine& Get();
    static bool Exists();

    // One frame advanced by the given real seconds.
    void Step(float realSeconds);
    void StepFrames(int frames, float realSecondsPerFrame = 1.0f / 60.0f);
    // Steps frames of 1/60 s until the predicate holds or the frame budget runs out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    // Scenes.
    void SetBuildList(std::vector<SceneDefinition> scenes);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    Scene* GetSceneByBuildIndex(int buildIndex) const; // loaded scenes only
    std::vector<Scene*> LoadedScenes() const;
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* persistentScene() const { return persistent_.get(); }
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Objects built inside a batch get Awake/OnEnable only when the batch ends.
    void BeginBatch();
    void EndBatch();

    const std::vector<Component*>& AllComponents() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& AllObjects() const { return objects_; }

    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }

    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        systemsByType_[typeid(T)] = raw;
        return raw;
    }
    template <class T> T* GetSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Window focus or minimising: every active behaviour hears OnApplicationPause.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit() { quitRequested_ = true; }
    // True while the engine tears its objects down; systems use it to stay quiet.
    bool shuttingDown() const { return shuttingDown_; }
    bool quitRequested() const { return quitRequested_; }

    // Called by components and objects; not for game code.
    void RegisterObject(std::unique_ptr<GameObject> object, GameObject* parent);
    void RegisterComponent(Component* component);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void OnActivationChanged(GameObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);
    void RunAwakeAndEnable(Component& component);
    Scene* creationScene() const;

private:
    void CompleteSceneRequests();
    void BuildScene(int buildIndex, LoadSceneMode mode, const std::shared_ptr<AsyncOperation>& op);
    void UnloadScene(Scene& scene);
    void RunPendingStarts();
    void FixedStep();
    void MarkDestroying(GameObject& object);
    void MarkDestroying(Component& component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void FlushDestroyed();
    void CollectActivation(GameObject& object, std::vector<Component*>& out);

    static Engine* current_;
    TimeState time_;
    float accumulator_ = 0;
    std::vector<SceneDefinition> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    struct SceneRequest {
        bool load;
        int buildIndex;
        LoadSceneMode mode;
        long requestedFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<SceneRequest> sceneRequests_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool sweepNeeded_ = false;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

// Unity-style read access to the running engine's clock.
namespace Time {
inline float deltaTime() { return Engine::Get().time().deltaTime; }
inline float unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
inline float time() { return Engine::Get().time().time; }
inline float unscaledTime() { return Engine::Get().time().unscaledTime; }
inline float fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
inline float timeScale() { return Engine::Get().time().timeScale; }
inline void SetTimeScale(float s) { Engine::Get().time().timeScale = s < 0 ? 0 : s; }
inline long frameCount() { return Engine::Get().time().frameCount; }
// Real seconds since the player last touched, clicked, pressed a key or turned the wheel (since
// start when they have not yet).
inline float secondsSinceInput() {
    const TimeState& t = Engine::Get().time();
    return t.unscaledTime - t.lastInputTime;
}
inline int targetFrameRate() { return Engine::Get().time().targetFrameRate; }
inline void SetTargetFrameRate(int fps) { Engine::Get().time().targetFrameRate = fps; }
} // namespace Time

namespace SceneManager {
inline int sceneCountInBuildSettings() { return Engine::Get().sceneCountInBuildSettings(); }
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(int index,
                                                      LoadSceneMode mode = LoadSceneMode::Additive) {
    return Engine::Get().LoadSceneAsync(index, mode);
}
inline std::shared_ptr<AsyncOperation> UnloadSceneAsync(int index) {
    return Engine::Get().UnloadSceneAsync(index);
}
inline Scene* GetSceneByBuildIndex(int index) { return Engine::Get().GetSceneByBuildIndex(index); }
} // namespace SceneManager

} // namespace drift
