// Scenes by name: registration of builders, single and additive loads, unloads and their notifications.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Static facade over the current engine's scenes.
///
/// Timing: a load, whether asked with LoadScene or LoadSceneAsync, completes at the start of a later
/// frame, never inside the call. LoadScene completes in the next frame. An asynchronous load's progress
/// rises over a few frames to 0.9 and stays there while allowSceneActivation is false; once allowed, the
/// scene activates at the start of the next frame. A load held back whose operation nobody keeps any
/// more (its waiter went with its scene) is dropped with a warning instead of blocking the loads
/// behind it. Activation runs the builder (objects get their fields),
/// wakes the new objects (Awake for all, then OnEnable for the active ones), raises sceneLoaded, and the
/// new behaviours start later in that same frame. A single load first destroys every object of the
/// loaded scenes except the persistent scene's (OnDisable, OnDestroy) and makes the new scene active.
class SceneManager {
public:
    /// Fills a new scene: creates its objects and sets their fields.
    using Builder = std::function<void(Scene&)>;

    /// Registers (or replaces) the builder of a scene name. Registrations are content: they live for
    /// the whole process, independent of engines.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    /// Loads in the next frame. An unregistered name logs an error and loads nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// As LoadScene, over frames. Returns nullptr (after logging an error) for an unregistered name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the start of the next frame (its objects get OnDisable and OnDestroy).
    /// Returns nullptr when no scene of that name is loaded, or when it is the only loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    /// The scene new objects go to. Before the first load it is an empty scene named "".
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    /// The loaded scene with that name, or nullptr (the persistent scene is not found by name).
    static Scene* GetSceneByName(const std::string& name);
    /// Loaded scenes in load order, without the persistent scene.
    static Scene* GetSceneAt(int index);
    static int sceneCount();

    /// Raised after a scene activates: its objects are awake and enabled, none has started yet.
    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    /// Raised after a scene's objects are destroyed and it is removed.
    static inline Event<Scene&> sceneUnloaded;
};

}  // namespace engine
