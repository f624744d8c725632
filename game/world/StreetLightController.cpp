/*
 * Brings lamps, night objects and fog in line with the night lighting. LightSwitch does the work
 * and is reached in two ways: through the day and night controller's TurnLight event, and when the
 * route scene starts to fade out, using the state at that moment. The two small behaviours below
 * do not subscribe to anything; they read the same static flag once, when enabled.
 */
#include "game/world/StreetLightController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/world/DayNightController.hpp"

void StreetLightController::Awake() {
    EventManager::AddListener<GameplayEvent::SceneLoaded>(this, &StreetLightController::OnSceneLoaded);
    EventManager::AddListener<GameplayEvent::RouteSceneStartFadeOut>(this, &StreetLightController::OnRouteSceneStartFadeOut);
}

void StreetLightController::Start() {
    GameController* gc = GameController::Instance();
    _todController = gc != nullptr ? gc->todController.get() : nullptr;
    if (_todController != nullptr) {
        _todController->TurnLight.Add(this, &StreetLightController::LightSwitch);
        // Remembers which controller holds the subscription, so that OnDestroy removes it from
        // that one and no other.
        registered_ = _todController;
    }
}

void StreetLightController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::SceneLoaded>(this, &StreetLightController::OnSceneLoaded);
    EventManager::RemoveListener<GameplayEvent::RouteSceneStartFadeOut>(this, &StreetLightController::OnRouteSceneStartFadeOut);
    // The controller may already be gone at the end of a route; only a live one is touched.
    GameController* gc = GameController::Instance();
    // A controller that is no longer the game's current one is left alone; its pointer is only
    // compared, not used.
    if (registered_ != nullptr && gc != nullptr && gc->todController.get() == registered_) {
        registered_->TurnLight.Remove(this, &StreetLightController::LightSwitch);
    }
    registered_ = nullptr;
}

void StreetLightController::OnSceneLoaded(const GameplayEvent::SceneLoaded&) {}

void StreetLightController::OnRouteSceneStartFadeOut(const GameplayEvent::RouteSceneStartFadeOut&) {
    // Applies the present state outright, so lights that subscribed after the last TurnLight event
    // are right as well.
    LightSwitch(DayNightController::isLightTurnedOn);
}

void StreetLightController::LightSwitch(bool on) {
    // The keyword is set on the material itself, so whatever shares that material lights up with
    // it.
    for (const auto& material : emission_mats) {
        if (!material) continue;
        if (on) {
            material->EnableKeyword("_EMISSION");
        } else {
            material->DisableKeyword("_EMISSION");
        }
    }
    if (night_light1 != nullptr) night_light1->SetActive(on);
    if (night_light2 != nullptr) night_light2->SetActive(on);
    // Fog is a setting of the whole scene, not of this object. Switching off leaves mode and
    // distance as they are, since the next switch on writes both again.
    engine::RenderSettings::fog = on;
    if (on) {
        engine::RenderSettings::fogMode = engine::FogMode::Linear;
        engine::RenderSettings::fogEndDistance = 300.0f;
    }
}

void OldSwitchLights::OnEnable() {
    if (street_night != nullptr) street_night->SetActive(DayNightController::isLightTurnedOn);
}

void MeshRenderInfo::OnEnable() {
    // By day the renderer keeps the lightmap it already has.
    if (!DayNightController::isLightTurnedOn) return;
    if (mesh_renderer == nullptr) mesh_renderer = GetComponent<engine::Renderer>();
    if (mesh_renderer == nullptr) return;
    // Index and scale offset belong together: the first picks the lightmap, the second the region
    // within it.
    mesh_renderer->lightmapIndex = lightmap_index;
    mesh_renderer->lightmapScaleOffset = lightmap_scale_offset;
}
