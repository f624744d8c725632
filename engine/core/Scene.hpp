// A loaded scene: its name and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SiblingList.hpp"

namespace engine {

class GameObject;

/// Scenes are owned by the scene manager; a Scene reference is valid while the scene is loaded. Keep a
/// scene's name, not the reference, across frames.
class Scene {
public:
    explicit Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Unique per load; two loads of one scene have different handles.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& other) const { return handle_ == other.handle_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend class SceneManager;
    friend class SceneRuntime;

    void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> TakeRoot(const GameObject* object);

    std::string name_;
    int handle_;
    bool loaded_ = false;
    SiblingList roots_;
};

}  // namespace engine
