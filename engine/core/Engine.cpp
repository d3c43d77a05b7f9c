/*
 * Runs the frame loop and the life cycle of scenes, objects and components. A component is
 * registered, gets Awake and OnEnable at once or when the batch ends, then Start before its first
 * update, and OnDisable and OnDestroy on the way out. Destruction has two stages: a request flags
 * the object and stops its routines, and a flush later runs the hooks, ends the life tokens and
 * frees the memory. Scene requests also wait, for the start of a later frame, so the component
 * list does not shrink under the update loops.
 */
#include "engine/core/Engine.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <exception>

namespace drift {

Engine* Engine::current_ = nullptr;

namespace {
// A script that throws must not take the game down with it.
template <class F> void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of a component on '{}' threw: {}", hook, c.gameObject().name(), e.what());
    }
}

// The reference is weak, so an object destroyed earlier by other means just leaves an empty entry.
// The deadline is in scaled game time: at time scale 0 the wait stands still.
struct TimedDestroy {
    Ref<GameObject> object;
    float at;
};
std::vector<TimedDestroy>& TimedDestroys() {
    static std::vector<TimedDestroy> list;
    return list;
}
} // namespace

void Object::Destroy(GameObject* object, float delaySeconds) {
    // Time::time() below throws when no engine runs, so that case leaves here first.
    if (!object || !Engine::Exists()) return;
    if (delaySeconds <= 0) {
        Destroy(static_cast<Object*>(object));
        return;
    }
    TimedDestroys().push_back({Ref<GameObject>(object), Time::time() + delaySeconds});
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Get().AllObjects())
        if (o->IsAlive() && o->scene() == this && !o->parent()) out.push_back(o.get());
    return out;
}

Engine::Engine() {
    if (current_) throw std::logic_error("Engine: only one engine may run at a time");
    current_ = this;
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenManager>();
    persistent_ = std::make_unique<Scene>();
    persistent_->buildIndex_ = -1;
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    // This list is a function static and outlives any one engine, so entries of an earlier run
    // must go.
    TimedDestroys().clear();
    Input::Reset();
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects first: their OnDisable and OnDestroy may still talk to systems and routines.
    std::vector<GameObject*> roots;
    // The roots are copied first, and DestroyNow frees no memory, so the pointers stay valid
    // through the loop even if a hook destroys another root.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->parent()) roots.push_back(o.get());
    for (auto* r : roots)
        DestroyNow(r);
    FlushDestroyed();
    tweens_->Clear();
    routines_.reset();
    objects_.clear();
    components_.clear();
    // The type map holds raw pointers into systems_, so it is emptied before them. Systems then go
    // in reverse order of installation, while Engine::Get() still works for their destructors.
    systemsByType_.clear();
    while (!systems_.empty())
        systems_.pop_back();
    TimedDestroys().clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("Engine: no engine is running");
    return *current_;
}
bool Engine::Exists() {
    return current_ != nullptr;
}

// ---- frame

void Engine::Step(float realSeconds) {
    TimeState& t = time_;
    // Counting the frame first is what lets CompleteSceneRequests below accept requests made
    // during the previous frame.
    ++t.frameCount;
    // A long stall is cut to maximumDeltaTime: a 1 s frame counts as 1/3 s, and at time scale 0.5
    // deltaTime becomes 1/6 s.
    float real = std::clamp(realSeconds, 0.0f, t.maximumDeltaTime);
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = real * t.timeScale;
    t.time += t.deltaTime;

    CompleteSceneRequests();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameStart();
    Input::BeginFrame();
    if (Input::anyThisFrame()) t.lastInputTime = t.unscaledTime;
    // By index: a handler run by a system may make the first object that installs another one.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnInput();

    // Unspent time carries over between frames. With 1/60 s frames and a 0.02 s step, the first
    // frame runs no step, and the second reaches 0.0333, runs one and keeps 0.0133.
    accumulator_ += t.deltaTime;
    int steps = 0;
    // A hair of tolerance keeps 1/60 s frames from dropping a 0.02 s step to rounding.
    while (accumulator_ + 1e-5f >= t.fixedDeltaTime && steps < t.maxCatchUpSteps) {
        accumulator_ -= t.fixedDeltaTime;
        FixedStep();
        ++steps;
    }
    // At the step limit the backlog is dropped down to one step, so a slow frame does not burden
    // the following ones. From 0.3333 s, eight steps leave 0.1733, which is cut to 0.02.
    if (steps == t.maxCatchUpSteps) accumulator_ = std::min(accumulator_, t.fixedDeltaTime);
    // The tolerance in the loop can take a step slightly too early and leave a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;

    RunPendingStarts();
    // Components added during this loop have not had Start, so they are left for a later frame.
    // The loop goes by index because adding one may move the vector's storage.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->noUpdate_ && !c->destroyRequested_ && c->isActiveAndEnabled())
            Guarded(*c, "Update", [c] { c->Update(); });
    }
    routines_->RunFrame();
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->noLateUpdate_ && !c->destroyRequested_ && c->isActiveAndEnabled())
            Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    tweens_->Update(t.deltaTime, t.unscaledDeltaTime);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnRender();
    routines_->RunEndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameEnd();

    // After an erase the next entry slides into slot i, so the index moves on only when an entry
    // is kept. What falls due here is destroyed by the flush below, in the same frame.
    auto& timed = TimedDestroys();
    for (size_t i = 0; i < timed.size();) {
        if (!timed[i].object) {
            timed.erase(timed.begin() + static_cast<long>(i));
        } else if (t.time >= timed[i].at) {
            RequestDestroy(timed[i].object.get());
            timed.erase(timed.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    FlushDestroyed();
}

void Engine::StepFrames(int frames, float realSecondsPerFrame) {
    for (int i = 0; i < frames; ++i)
        Step(realSecondsPerFrame);
}

// The predicate is tested before each frame and once more after the last, so a condition that
// already holds steps nothing, and a budget of 0 only tests it.
bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(1.0f / 60.0f);
    }
    return done();
}

void Engine::FixedStep() {
    TimeState& t = time_;
    // Code run inside the step reads the fixed step as deltaTime. The frame's own value is put
    // back afterwards for Update and the tweens.
    float saved = t.deltaTime;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    RunPendingStarts();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->noFixedUpdate_ && !c->destroyRequested_ && c->isActiveAndEnabled())
            Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFixedStep(t.fixedDeltaTime);
    routines_->RunFixedStep();
    t.deltaTime = saved;
    t.inFixedStep = false;
}

void Engine::RunPendingStarts() {
    // New components made by a Start are started in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // A component that is disabled or inactive is passed over without being marked, so its
        // Start comes in the first pass that finds it active.
        if (c->started_ || !c->awoken_ || c->pendingBatch_ || c->destroyRequested_) continue;
        if (!c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not run again.
        c->started_ = true;
        Guarded(*c, "Start", [c] { c->Start(); });
    }
}

// ---- objects and components

Scene* Engine::creationScene() const {
    // The scene being built comes before the active one, so an additive load keeps its new objects
    // to itself. The persistent scene takes objects made while no scene is active.
    if (buildingScene_) return buildingScene_;
    if (activeScene_) return activeScene_;
    return persistent_.get();
}

void Engine::RegisterObject(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    // A child joins its parent's scene, whichever scene is being built or active.
    raw->scene_ = parent ? parent->scene_ : creationScene();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
}

void Engine::RegisterComponent(Component* c) {
    components_.push_back(c);
    if (batchDepth_ > 0) {
        c->pendingBatch_ = true;
        batchPending_.push_back(c);
    } else {
        RunAwakeAndEnable(*c);
    }
}

// Safe to call repeatedly: awoken_ lets Awake run once in a lifetime, and enabledCalled_ lets
// OnEnable run once until OnDisable clears it. A component on an inactive object gets nothing now
// and comes back here when the object is activated. A disabled one on an active object still gets
// Awake.
void Engine::RunAwakeAndEnable(Component& c) {
    if (c.destroyRequested_ || !c.IsAlive() || !c.gameObject().activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&c] { c.Awake(); });
    }
    // Awake may have disabled the component, deactivated its object or requested its destruction,
    // so everything is tested again.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy() &&
        !c.destroyRequested_) {
        c.enabledCalled_ = true;
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Engine::BeginBatch() {
    ++batchDepth_;
}

void Engine::EndBatch() {
    if (batchDepth_ == 0) return;
    // Only the outermost EndBatch releases the components; inner batches just lower the depth.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> pending;
    // Swapping leaves an empty list for any batch that an Awake opens in turn.
    pending.swap(batchPending_);
    std::vector<std::shared_ptr<detail::Life>> lives;
    lives.reserve(pending.size());
    for (auto* c : pending) {
        // All flags are cleared before the first hook runs, so an Awake that activates another
        // object of the batch takes effect at once. The later turn of that component then finds
        // its hooks already run.
        c->pendingBatch_ = false;
        lives.push_back(c->life());
    }
    for (size_t i = 0; i < pending.size(); ++i)
        if (lives[i]->alive) RunAwakeAndEnable(*pending[i]);
}

// Lists an object's components before those of its children. A child switched off itself is
// skipped with its whole subtree, because a change above it does not alter its state.
void Engine::CollectActivation(GameObject& object, std::vector<Component*>& out) {
    for (auto& c : object.components_)
        out.push_back(c.get());
    for (auto* child : object.children_)
        if (child->activeSelf_) CollectActivation(*child, out);
}

void Engine::OnActivationChanged(GameObject& object, bool wasActive) {
    bool now = object.activeInHierarchy();
    // Switching an object under an inactive parent changes nothing in the hierarchy, so no hooks
    // run.
    if (now == wasActive) return;
    std::vector<Component*> comps;
    CollectActivation(object, comps);
    // The shared tokens outlive their components, so a hook that destroys a later entry is noticed
    // without touching that entry.
    std::vector<std::shared_ptr<detail::Life>> lives;
    for (auto* c : comps)
        lives.push_back(c->life());
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!lives[i]->alive || c->pendingBatch_) continue;
        if (now) {
            RunAwakeAndEnable(*c);
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // Deactivating the object ends its behaviours' routines, and activating it again does
            // not restart them. OnComponentEnabledChanged, by contrast, stops no routines.
            if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopAll(*b);
        }
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    if (c.pendingBatch_) return;
    if (c.enabled_) {
        RunAwakeAndEnable(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

// Flags the whole subtree at once, so none of it gets Start or an update for the rest of the
// frame, although its life lasts until the flush.
void Engine::MarkDestroying(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyRequested_ = true;
        // By index: stopping a routine runs its destructors, which may add components.
        for (size_t i = 0; i < g->components_.size(); ++i)
            MarkDestroying(*g->components_[i]);
        for (auto* ch : g->children_)
            stack.push_back(ch);
    }
}

void Engine::MarkDestroying(Component& c) {
    // Its routines end now, and no new one starts: a routine left running until the object is
    // freed would resume (or unwind) on freed memory.
    if (c.destroyRequested_) return;
    // Raised before the routines are stopped: if their unwinding asks to destroy this component
    // again, the test above ends that call.
    c.destroyRequested_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_->StopAll(*b);
}

// The flag keeps an object from being queued twice. A child of an object already requested is
// flagged with it and is not queued by itself.
void Engine::RequestDestroy(GameObject* object) {
    if (!object || object->destroyRequested_ || !object->IsAlive()) return;
    MarkDestroying(*object);
    destroyQueue_.push_back(object);
}

void Engine::RequestDestroy(Component* c) {
    if (!c || c->destroyRequested_ || !c->IsAlive()) return;
    MarkDestroying(*c);
    componentDestroyQueue_.push_back(c);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objects;
        // Both queues are swapped out so that hooks can add to them during the loops; the outer
        // loop picks up the additions.
        objects.swap(destroyQueue_);
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (auto* c : comps)
            DestroyComponentNow(c);
        for (auto* o : objects)
            DestroyNow(o);
    }
    if (!sweepNeeded_) return;
    sweepNeeded_ = false;
    // Dead components leave this list before their objects are freed, since IsAlive() reads the
    // component itself. The sweep comes after the queues are empty for the same reason: a queued
    // pointer may belong to an object already dead.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      components_.end());
    // Erasing the owners frees the objects and their components.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
        objects_.end());
}

// Ends the life of an object and its subtree but frees nothing; the sweep in FlushDestroyed does
// that.
void Engine::DestroyNow(GameObject* object) {
    // Lives are checked through shared tokens: a hook may destroy other parts of the tree.
    if (!object->IsAlive()) return;
    MarkDestroying(*object);
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (auto* ch : g->children_)
            stack.push_back(ch);
    }
    std::vector<Component*> comps;
    for (auto* g : tree)
        for (auto& c : g->components_)
            comps.push_back(c.get());
    std::vector<std::shared_ptr<detail::Life>> lives;
    for (auto* c : comps)
        lives.push_back(c->life());
    // OnDisable runs over the whole tree before the first OnDestroy.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!lives[i]->alive) continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!lives[i]->alive) continue;
        if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // Only the top object is unlinked from its parent. Links inside the tree can stay, as all of
    // it is freed in the same sweep.
    if (object->parent_) {
        auto& sib = object->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), object), sib.end());
        object->parent_ = nullptr;
        ++GameObject::activationEpoch_;
    }
    // Lives end after all the hooks, so during OnDisable and OnDestroy the parts of the tree can
    // still reach each other through weak references. From here on, callbacks they own read as
    // empty.
    for (auto* c : comps)
        c->life()->alive = false;
    for (auto* g : tree)
        g->life()->alive = false;
    sweepNeeded_ = true;
}

// Unlike DestroyNow, this frees the component at once, taking it out of the engine's list and then
// out of its owner. The copied token shows after each hook whether the component was destroyed in
// the meantime.
void Engine::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    auto life = c->life();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (life->alive && c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!life->alive) return;
    life->alive = false;
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    auto& owned = c->gameObject_->components_;
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                owned.end());
}

// ---- scenes

void Engine::SetBuildList(std::vector<SceneDefinition> scenes) {
    buildList_ = std::move(scenes);
}

// Only queues the load. A bad index gives an operation that is already done, and its completed
// callback is not run.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {} couldn't be loaded: the build has {} scenes",
                   buildIndex, sceneCountInBuildSettings());
        op->isDone = true;
        return op;
    }
    sceneRequests_.push_back({true, buildIndex, mode, time_.frameCount, op});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // The mode is only a filler for unloads. The index is not checked here: if no such scene is
    // loaded at completion, a warning is logged and the operation still finishes.
    sceneRequests_.push_back({false, buildIndex, LoadSceneMode::Additive, time_.frameCount, op});
    return op;
}

Scene* Engine::GetSceneByBuildIndex(int buildIndex) const {
    // A scene counts as loaded only after its builder returns, so a builder that looks up its own
    // index does not find the new scene.
    for (auto& s : scenes_)
        if (s->buildIndex_ == buildIndex && s->loaded_) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

void Engine::CompleteSceneRequests() {
    if (sceneRequests_.empty()) return;
    // Requests made by the handlers below go into the fresh list and carry the current frame
    // number, so they wait for the next frame: one made in frame 10 completes at the start of
    // frame 11.
    std::vector<SceneRequest> ready, later;
    for (auto& r : sceneRequests_)
        (r.requestedFrame < time_.frameCount ? ready : later).push_back(r);
    sceneRequests_ = std::move(later);
    for (auto& r : ready) {
        if (r.load) {
            BuildScene(r.buildIndex, r.mode, r.op);
        } else {
            Scene* s = GetSceneByBuildIndex(r.buildIndex);
            if (!s)
                Log::Warn("Unloading scene {}: it is not loaded", r.buildIndex);
            else
                UnloadScene(*s);
            r.op->isDone = true;
            if (r.op->completed) r.op->completed();
        }
    }
}

void Engine::BuildScene(int buildIndex, LoadSceneMode mode,
                        const std::shared_ptr<AsyncOperation>& op) {
    // The persistent scene is not in scenes_, so a single load leaves it and its objects in place.
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : LoadedScenes())
            UnloadScene(*s);
    }
    auto scene = std::make_unique<Scene>();
    scene->buildIndex_ = buildIndex;
    scene->name_ = buildList_[buildIndex].name;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    Scene* previous = buildingScene_;
    buildingScene_ = raw;
    // The batch holds back Awake and OnEnable until the builder has made all the objects, so those
    // hooks can find each other's objects.
    BeginBatch();
    try {
        if (buildList_[buildIndex].build) buildList_[buildIndex].build(*raw);
    } catch (const std::exception& e) {
        // A failed builder does not undo the load: what it made so far stays, and the scene is
        // still marked loaded and reported.
        Log::Error("Building scene {} '{}' failed: {}", buildIndex, raw->name_, e.what());
    }
    // Loaded and active are set before EndBatch, so Awake and OnEnable already find the scene by
    // its index. buildingScene_ is restored only after it, so objects those hooks create join this
    // scene too.
    raw->loaded_ = true;
    if (!activeScene_ || mode == LoadSceneMode::Single) activeScene_ = raw;
    EndBatch();
    buildingScene_ = previous;
    op->isDone = true;
    sceneLoaded.Invoke(*raw, mode);
    if (op->completed) op->completed();
}

void Engine::UnloadScene(Scene& scene) {
    for (auto* root : scene.GetRootGameObjects())
        DestroyNow(root);
    scene.loaded_ = false;
    // Listeners still get a valid Scene, already marked as not loaded and with its root objects
    // dead.
    sceneUnloaded.Invoke(scene);
    if (activeScene_ == &scene) activeScene_ = nullptr;
    sweepNeeded_ = true;
    // Objects point to their scene by raw pointer, so they are freed before the scene is erased
    // below.
    FlushDestroyed();
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(),
                       [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; }),
        scenes_.end());
    // If the active scene was the one removed, the oldest remaining scene takes its place.
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

// ---- application

void Engine::SetApplicationPaused(bool paused) {
    // Repeating the current state sends nothing.
    if (paused_ == paused) return;
    paused_ = paused;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Only the object's activity is tested, so a disabled component on an active object hears
        // the change too.
        if (c->awoken_ && !c->destroyRequested_ && c->gameObject().activeInHierarchy())
            Guarded(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

} // namespace drift
