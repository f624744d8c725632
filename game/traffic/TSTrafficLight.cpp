// A traffic light: cycles its lamp phases on timers and holds or frees the lane points in front of it.
#include "game/traffic/TSTrafficLight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/traffic/TrafficController.hpp"

void TSTrafficLight::Awake() {
    EventManager::AddListener<GameplayEvent::SceneLoaded>(this, &TSTrafficLight::Initialize);
    // With a game controller, setup waits for the scene-loaded event; without one it runs at once.
    if (GameController::Instance() == nullptr) InitializeNow();
}

void TSTrafficLight::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::SceneLoaded>(this, &TSTrafficLight::Initialize);
}

void TSTrafficLight::Initialize(const GameplayEvent::SceneLoaded&) { InitializeNow(); }

void TSTrafficLight::InitializeNow() {
    // The id marks the points this light holds, so it must be set before Cycle starts making
    // reservations.
    trafficLightID = GetInstanceID();
    if (!manager) manager = engine::Ref<engine::TSMainManager>(engine::FindObjectOfType<engine::TSMainManager>());
    weHaveManager = static_cast<bool>(manager);
    // All phases start dark, since Cycle hides only the phase it has shown itself.
    for (TSLight& light : lights) Hide(light);
    if (!lights.empty() && weHaveManager && gameObject().activeInHierarchy()) StartRoutine(Cycle());
    RegisterIntoLanes();
}

void TSTrafficLight::RegisterIntoLanes() {
    if (!manager) return;
    for (const TSPointReference& ref : pointsNormalLight) {
        // Only the lane of each reference matters here. Several points on one lane register the
        // same light again, and a later light on that lane replaces an earlier one.
        if (engine::TSLane* lane = manager->Lane(ref.lane)) lane->trafficLight = engine::Ref<engine::Behaviour>(this);
    }
}

// Gives null for an empty list or an index outside it, so callers must check the result.
const TSTrafficLight::TSLight* TSTrafficLight::CurrentPhase() const {
    if (lightToPlay < 0 || lightToPlay >= static_cast<int>(lights.size())) return nullptr;
    return &lights[static_cast<std::size_t>(lightToPlay)];
}

// A phase works in one of two ways: it switches its renderer on, or it puts its texture on the
// renderer's material. The lamp object is switched on in both.
void TSTrafficLight::Show(TSLight& light) {
    if (light.enableDisableRenderer) {
        if (light.lightMeshRenderer) light.lightMeshRenderer->SetEnabled(true);
    } else if (light.lightMeshRenderer) {
        if (std::shared_ptr<engine::Material> material = light.lightMeshRenderer->material()) {
            material->SetTexture(light.shaderTexturePropertyName, light.lightTexture);
        }
    }
    if (light.lamp) light.lamp->SetActive(true);
}

// A texture phase keeps its texture here; the picture changes when the next texture phase on that
// renderer is shown.
void TSTrafficLight::Hide(TSLight& light) {
    if (light.enableDisableRenderer && light.lightMeshRenderer) light.lightMeshRenderer->SetEnabled(false);
    if (light.lamp) light.lamp->SetActive(false);
}

// Red holds the points, and so does yellow when yellowLightsStopTraffic is set. NoLights and a
// yellow that does not stop traffic return early and leave the points as the previous phase set
// them: after red they stay held, after a freeing phase they stay free. The remaining types free
// them.
void TSTrafficLight::ApplyReservations(const TSLight& light) {
    const bool hold = light.lightType == LightType::Red || (light.lightType == LightType::Yellow && yellowLightsStopTraffic);
    if (light.lightType == LightType::NoLights || (light.lightType == LightType::Yellow && !hold)) return;
    for (const TSPointReference& ref : pointsNormalLight) {
        if (hold) {
            ChangeReservation(ref, trafficLightID, trafficLightID);
        } else {
            ChangeReservation(ref, 0, -1);
        }
    }
}

// Runs the phases in a ring: with three of them the index goes 0, 1, 2, then 3, which the range
// check turns back into 0.
engine::Routine TSTrafficLight::Cycle() {
    for (;;) {
        if (lights.empty()) co_return;
        if (lightToPlay < 0 || lightToPlay >= static_cast<int>(lights.size())) lightToPlay = 0;
        // The index is kept over the wait so that the phase hidden is the one shown, even if
        // lightToPlay changes meanwhile. The phase is looked up anew each time because a reference
        // into lights would dangle if the vector were resized during the wait.
        const int index = lightToPlay;
        Show(lights[static_cast<std::size_t>(index)]);
        ApplyReservations(lights[static_cast<std::size_t>(index)]);
        co_await engine::WaitForSeconds(lights[static_cast<std::size_t>(index)].lightTime);
        // The list may have become shorter during the wait.
        if (index < static_cast<int>(lights.size())) Hide(lights[static_cast<std::size_t>(index)]);
        lightToPlay = index + 1;
    }
}

// The pair 0 and -1 means release; any other pair means hold.
void TSTrafficLight::ChangeReservation(const TSPointReference& ref, int id, int lightId) {
    if (!manager) return;
    engine::TSPoints* point = manager->Point({ref.lane, ref.connector, ref.point});
    if (point == nullptr) return;
    point->reservationID = id;
    // A connector of -1 means the point lies on the lane itself, so there is no connector state to
    // update.
    if (ref.connector == -1) return;
    engine::TSLaneConnector* connector = manager->Connector(ref.lane, ref.connector);
    if (id != 0 || lightId != -1) {
        connector->connectorReservedByTrafficLight = true;
        connector->remainingGreenLightTime = -1.0f;
        // Holding also removes the car that had reserved the point; releasing leaves that entry
        // alone.
        point->carwhoReserved = {};
    } else {
        connector->connectorReservedByTrafficLight = false;
        connector->remainingGreenLightTime = -1.0f;
    }
}

void TrafficLightsController::EnableTrafficLights() {
    // Activates direct children only; deeper objects follow their parents' state.
    for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
}

void TrafficLightsController::OnEnable() {
    // A track scene's objects are enabled as it is activated, before the route sets its traffic up in the
    // scene-loaded notification; they start only after it. Installed at start, the hook would come one
    // frame after the only call that runs it, and the lights would never come on.
    TrafficController* controller = engine::FindObjectOfType<TrafficController>();
    if (controller == nullptr) return;
    engine::Ref<TrafficLightsController> self(this);
    // The callback holds a checked reference instead of a bare this, so a call after the component
    // is gone does nothing. The hook is a single slot, so the controller enabled last owns it.
    controller->LoadTrafficLights = [self] {
        if (self) self->EnableTrafficLights();
    };
}

void TrafficLightsController::OnDisable() {
    if (TrafficController* controller = engine::FindObjectOfType<TrafficController>()) controller->LoadTrafficLights = nullptr;
}
