/*
 * Fills single-text road signs and a gate's welcome sign whenever a PlayerSpawnedOnPortal message
 * arrives. Both types listen from Awake until OnDestroy, so a sign that one arrival hid can be
 * shown again by the next. SignPostText picks its label from its signType and from how its
 * portalFrom compares with the gate of arrival.
 */
#include "game/route/SignPostText.hpp"

#include "engine/core/Log.hpp"
#include "game/core/EventManager.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr const char* kStationGate = "S-01";
}

void SignPostText::Awake() {
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &SignPostText::OnPlayerSpawnedOnPortal);
}

void SignPostText::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &SignPostText::OnPlayerSpawnedOnPortal);
}

void SignPostText::ShowCity(const std::string& label) {
    if (label.empty()) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (text) {
        text->SetText(label);
    }
}

void SignPostText::OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event) {
    const SpawnAreaProperties& labels = event.Properties;
    engine::Log::Info("::: sign text at portal " + labels.PortalId);
    if (signType == SignType::CURRENT_STATION) {
        if (text) text->SetText("Terminal " + labels.CurrentStationLabel);
        return;
    }
    if (signType != SignType::NEXT_CITY) {
        return;
    }
    // At this gate a sign whose portalFrom is the scene's entry gate shows the next city. With no
    // scene data, no entry gate or another portalFrom it is hidden, and its text is set to the
    // previous city.
    if (labels.PortalId == kStationGate) {
        const RouteSceneData* data = SignPostController::CurrentSceneData();
        const auto entry = data != nullptr ? data->GetEntryGate() : nullptr;
        if (entry && portalFrom == entry->id) {
            ShowCity(labels.NextCityLabel);
        } else {
            gameObject().SetActive(false);
            if (text) text->SetText(labels.PrevCityLabel);
        }
        return;
    }
    // A sign with portalFrom A shows NextCityLabel when the bus arrives at A and PrevCityLabel
    // when it arrives at B.
    ShowCity(portalFrom != labels.PortalId ? labels.PrevCityLabel : labels.NextCityLabel);
}

void SignGateController::Awake() {
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &SignGateController::OnPlayerSpawnedOnPortal);
}

void SignGateController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayerSpawnedOnPortal>(this,
                                                                       &SignGateController::OnPlayerSpawnedOnPortal);
}

void SignGateController::OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event) {
    gameObject().SetActive(event.Properties.HasGate);
    if (event.Properties.HasGate && GateWelcomeText) {
        GateWelcomeText->SetText(event.Properties.CurrentTrackLabel);
    }
}
