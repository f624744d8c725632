/*
 * Passes scene calls on to the SceneRuntime of the current engine and keeps the table of builders
 * by scene name. Load requests are checked against that table here, then wait in the runtime's
 * queue, which looks the builder up again when the scene activates. Apart from registration and
 * its lookups, a running engine is needed.
 */
#include "engine/core/SceneManager.hpp"

#include <cassert>
#include <map>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneRuntime.hpp"

namespace engine {
namespace {

std::map<std::string, SceneManager::Builder>& Builders() {
    // Created on first use, so scenes can be registered from static initialisers in other source
    // files, whatever their order.
    static std::map<std::string, SceneManager::Builder> builders;
    return builders;
}

SceneRuntime& Runtime() {
    assert(Engine::HasCurrent() && "SceneManager needs a running engine");
    return Engine::Current().scenes();
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    assert(builder && "RegisterScene: empty builder");
    Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

// The pointer stays valid while other names are registered, as map entries do not move;
// registering the same name again replaces the builder behind it.
const SceneManager::Builder* FindSceneBuilder(const std::string& name) {
    auto it = Builders().find(name);
    return it == Builders().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no such scene is registered");
        return;
    }
    // Passing false for async makes the request ready at the next Step, with no progress to wait
    // for.
    Runtime().RequestLoad(name, mode, std::make_shared<AsyncOperation>(), false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no such scene is registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Runtime().RequestLoad(name, mode, op, true);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return Runtime().RequestUnload(name);
}

Scene& SceneManager::GetActiveScene() { return Runtime().active(); }

bool SceneManager::SetActiveScene(Scene& scene) { return Runtime().SetActive(scene); }

Scene* SceneManager::GetSceneByName(const std::string& name) { return Runtime().Find(name); }

Scene* SceneManager::GetSceneAt(int index) {
    std::vector<Scene*> scenes = Runtime().loaded();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)];
}

int SceneManager::sceneCount() { return static_cast<int>(Runtime().loaded().size()); }

}  // namespace engine
