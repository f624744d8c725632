/*
 * Owns the scenes of an engine and carries out queued loads and unloads in order. Step advances
 * the progress of asynchronous loads and passes each ready request to Activate, which builds a
 * scene or unloads one. The loaded_ flag decides what loaded and Find can see, so the points where
 * it changes during activation and unloading matter. Builders, awakened objects and event handlers
 * may queue more requests while this runs.
 */
#include "engine/core/SceneRuntime.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {
constexpr float kHeldProgress = 0.9f;
}

// A loadFrames of 2 gives 0.45 per step, so a load starting at 0 reaches 0.9 in its second Step;
// values below 1 count as 1.
SceneRuntime::SceneRuntime(int loadFrames)
    : progressPerFrame_(kHeldProgress / static_cast<float>(std::max(1, loadFrames))) {
    // Held outside scenes_, so listing, finding by name and single loads pass the persistent scene
    // by.
    persistentOwner_ = std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++);
    persistent_ = persistentOwner_.get();
    persistent_->loaded_ = true;
    // The engine always has a scene to put new objects in, even before the first load.
    active_ = &AddScene("");
    active_->loaded_ = true;
}

SceneRuntime::~SceneRuntime() = default;

Scene& SceneRuntime::AddScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    return *scenes_.back();
}

bool SceneRuntime::SetActive(Scene& scene) {
    if (&scene == persistent_ || !scene.loaded_) return false;
    active_ = &scene;
    return true;
}

std::vector<Scene*> SceneRuntime::loaded() const {
    std::vector<Scene*> list;
    for (const auto& s : scenes_) {
        if (s->loaded_) list.push_back(s.get());
    }
    return list;
}

Scene* SceneRuntime::Find(const std::string& name) const {
    for (const auto& s : scenes_) {
        // When a name is loaded more than once, the one loaded first is found, and so unloaded
        // first.
        if (s->loaded_ && s->name() == name) return s.get();
    }
    return nullptr;
}

void SceneRuntime::RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op,
                               bool async) {
    Request r;
    r.name = name;
    r.mode = mode;
    r.async = async;
    r.op = std::move(op);
    requests_.push_back(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneRuntime::RequestUnload(const std::string& name) {
    Scene* scene = Find(name);
    if (!scene) {
        Log::Warning("Scene '" + name + "' can't be unloaded: it is not loaded");
        return nullptr;
    }
    if (loaded().size() < 2) {
        Log::Warning("Scene '" + name + "' can't be unloaded: it is the only loaded scene");
        return nullptr;
    }
    Request r;
    r.unload = true;
    r.name = name;
    r.op = std::make_shared<AsyncOperation>();
    requests_.push_back(r);
    return r.op;
}

void SceneRuntime::Step() {
    // Requests made while these complete (in Awake or in a loaded handler) wait for the next frame.
    std::vector<Request> current;
    current.swap(requests_);
    std::vector<Request> waiting;
    for (Request& r : current) {
        // A held load whose operation nobody keeps can never be allowed to activate; left in the
        // queue it would hold back every later load and unload for good.
        if (!r.unload && r.async && !r.op->allowSceneActivation() && r.op.use_count() == 1) {
            Log::Warning("Scene '" + r.name + "' load dropped: its activation is held and nobody can allow it");
            continue;
        }
        // Progress also rises for loads queued behind a held one, so they may be ready as soon as
        // it activates.
        if (!r.unload && r.async && r.op->progress() < kHeldProgress) {
            r.op->SetProgress(std::min(kHeldProgress, r.op->progress() + progressPerFrame_));
        }
        const bool ready = r.unload || !r.async || (r.op->progress() >= kHeldProgress && r.op->allowSceneActivation());
        // A load held at 0.9 holds back every request behind it, as activations happen in order.
        if (!waiting.empty() || !ready) {
            waiting.push_back(std::move(r));
            continue;
        }
        Activate(r);
    }
    // Older requests go ahead of those made during this pass: if B is still waiting and activating
    // A requested C, the queue becomes B, C.
    waiting.insert(waiting.end(), std::make_move_iterator(requests_.begin()), std::make_move_iterator(requests_.end()));
    requests_.swap(waiting);
}

void SceneRuntime::Activate(const Request& request) {
    if (request.unload) {
        // Looked up again because the scene may have gone since the request; the operation
        // completes either way.
        if (Scene* scene = Find(request.name)) Unload(*scene);
        request.op->Complete();
        return;
    }
    const SceneManager::Builder* builder = FindSceneBuilder(request.name);
    assert(builder && "scene registration vanished while loading");
    Scene& scene = AddScene(request.name);
    if (request.mode == LoadSceneMode::Single) {
        // The new scene is not flagged as loaded yet, so this list holds only the scenes to
        // replace.
        std::vector<Scene*> old = loaded();
        // Switched before the unloads, so that code run by the dying objects already sees the new
        // active scene and Unload has no need to choose another.
        active_ = &scene;
        for (Scene* s : old) Unload(*s);
        TimeState& clock = Engine::Current().time();
        clock.levelLoadTime = clock.time;
    }
    // Loaded before it is built, so that the new objects are found from their Awake on.
    scene.loaded_ = true;
    World& world = Engine::Current().world();
    world.BeginBuild(&scene);
    (*builder)(scene);
    world.EndBuild();
    // Handlers run before the operation completes, so they still see it unfinished.
    SceneManager::sceneLoaded(scene, request.mode);
    request.op->Complete();
}

void SceneRuntime::Unload(Scene& scene) {
    Engine::Current().world().DestroyRoots(scene);
    // Cleared after the objects are destroyed but before the search below, or the scene could be
    // chosen as its own successor.
    scene.loaded_ = false;
    if (active_ == &scene) {
        std::vector<Scene*> rest = loaded();
        active_ = rest.empty() ? nullptr : rest.front();
    }
    // Raised before the erase that frees the scene, so the reference is good inside handlers but
    // not after them.
    SceneManager::sceneUnloaded(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
}

void SceneRuntime::DestroyAll() {
    // Pending requests are dropped without completing their operations.
    requests_.clear();
    World& world = Engine::Current().world();
    std::vector<Scene*> all = loaded();
    // The persistent scene goes last, so its objects outlive those of the other scenes.
    all.push_back(persistent_);
    for (Scene* scene : all) world.DestroyRoots(*scene);
    scenes_.clear();
    active_ = nullptr;
}

}  // namespace engine
