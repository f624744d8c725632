// Street lights and the other things that follow the night lighting: emissive lamps, night-only objects, night lightmaps.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class GameObject;
class Material;
class Renderer;
}  // namespace engine
class DayNightController;

/// Switches lamp emission, two night objects and the scene's fog with the night lighting.
class StreetLightController : public engine::Behaviour {
public:
    engine::Ref<DayNightController> _todController;
    std::vector<std::shared_ptr<engine::Material>> emission_mats;
    engine::GameObject* night_light1 = nullptr;
    engine::GameObject* night_light2 = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// On: emission, night objects and linear fog to 300 m; off: none of them.
    void LightSwitch(bool on);
    void OnSceneLoaded(const GameplayEvent::SceneLoaded& event);
    void OnRouteSceneStartFadeOut(const GameplayEvent::RouteSceneStartFadeOut& event);

private:
    engine::Ref<DayNightController> registered_;
};

/// Shows its object only when enabled at night; it does not follow later changes.
class OldSwitchLights : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> street_night;
    void OnEnable() override;
};

/// Gives its renderer the night lightmap when enabled at night.
class MeshRenderInfo : public engine::Behaviour {
public:
    int lightmap_index = -1;
    engine::Vector4 lightmap_scale_offset{1, 1, 0, 0};
    engine::Ref<engine::Renderer> mesh_renderer;
    void OnEnable() override;
};
