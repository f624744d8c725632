// The loaded scenes of one engine and the loads and unloads waiting to complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {

/// The registered builder of a scene name, or nullptr.
const SceneManager::Builder* FindSceneBuilder(const std::string& name);

/// Owned by the Engine; SceneManager is its static face. Requests queue in order and complete in Step at
/// the start of a frame; a load waiting for its activation holds back the requests behind it.
class SceneRuntime {
public:
    explicit SceneRuntime(int loadFrames);
    ~SceneRuntime();

    Scene& active() const { return *active_; }
    bool SetActive(Scene& scene);
    Scene& persistent() const { return *persistent_; }
    /// Loaded scenes in load order, the persistent one excluded.
    std::vector<Scene*> loaded() const;
    Scene* Find(const std::string& name) const;

    void RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, bool async);
    std::shared_ptr<AsyncOperation> RequestUnload(const std::string& name);
    /// Advances the queued requests; called once at the start of each frame.
    void Step();
    /// Destroys every object of every scene, the persistent one included.
    void DestroyAll();

private:
    struct Request {
        bool unload = false;
        bool async = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
    };

    void Activate(const Request& request);
    void Unload(Scene& scene);
    Scene& AddScene(const std::string& name);

    float progressPerFrame_;
    int nextHandle_ = 1;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistentOwner_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::vector<Request> requests_;
};

}  // namespace engine
