// Tools of the scene-loading test scene: buttons that load a scene by name and a controller that shows
// which scene loaded and fades the screen.
#pragma once

#include "engine/core/Behaviour.hpp"
#include <cstdint>
#include "engine/core/Ref.hpp"

namespace engine {
class Scene;
class Text;
}  // namespace engine

/// Its object's name is written into its child label; its child button loads that scene alone.
class TestSceneLoadingBtn : public engine::Behaviour {
public:
    void Start() override;
};

/// Lives across scene loads and writes each loaded scene's name into `SceneName`.
class TestSceneLoadingController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> SceneName;

    void Start() override;
    void OnDestroy() override;

    /// Nothing to collect in this runtime: memory goes when its owner does.
    void GCCollect() {}
    void UnloadUnusedAssets();
    void DoCameraFadeOut();
    void DoCameraFadeIn();

private:
    std::uint64_t sceneLoaded_ = 0;
};
