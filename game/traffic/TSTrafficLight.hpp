// A traffic light: cycles its lamp phases on timers and holds or frees the lane points in front of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class GameObject;
class MeshRenderer;
class Texture;
class TSMainManager;
}  // namespace engine

/// Each phase shows its lamp for `lightTime` seconds; red (and yellow while `yellowLightsStopTraffic`)
/// holds every point of `pointsNormalLight` under the light's id, green frees them. Cars of the lane
/// network stop before a point another id holds and before a connector a light holds.
class TSTrafficLight : public engine::Behaviour {
public:
    enum class LightType : int { Green = 0, Red = 1, Yellow = 2, NoLights = 3 };

    struct TSLight {
        float lightTimer = 0.0f;
        LightType lightType = LightType::Green;
        float lightTime = 20.0f;
        std::shared_ptr<engine::Texture> lightTexture;
        engine::Ref<engine::MeshRenderer> lightMeshRenderer;
        bool enableDisableRenderer = false;
        engine::Ref<engine::GameObject> lamp;
        std::string shaderTexturePropertyName = "_MainTex";
    };

    struct TSPointReference {
        int lane = 0;
        int connector = -1;
        int point = 0;
    };

    std::vector<TSLight> lights;
    engine::Ref<engine::TSMainManager> manager;
    int trafficLightID = 0;
    std::vector<TSPointReference> pointsNormalLight;
    bool weHaveManager = false;
    bool yellowLightsStopTraffic = true;
    int lightToPlay = 0;

    void Initialize(const GameplayEvent::SceneLoaded& e);
    /// Holds (`id` the light's) or frees (`id` 0, `lightId` -1) one point; out-of-range references are
    /// skipped.
    void ChangeReservation(const TSPointReference& point, int id, int lightId);
    void RegisterIntoLanes();
    /// The phase showing now, or nullptr.
    const TSLight* CurrentPhase() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeNow();
    void Show(TSLight& light);
    void Hide(TSLight& light);
    void ApplyReservations(const TSLight& light);
    engine::Routine Cycle();
};

/// The parent of a track's lights: they are authored inactive under it and switched on once the
/// track's traffic has started (through the traffic controller's LoadTrafficLights hook, which it holds
/// while it is enabled).
class TrafficLightsController : public engine::Behaviour {
public:
    void EnableTrafficLights();
    void OnEnable() override;
    void OnDisable() override;
};
