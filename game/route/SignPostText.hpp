// Single-text road signs: the next city or the terminal, and the gate's welcome text.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/SignPostController.hpp"

/// One text filled when the bus is placed at a gate: NEXT_CITY shows the city ahead of the gate
/// `portalFrom` faces, CURRENT_STATION the terminal's name; other types do nothing.
class SignPostText : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> EmptyReplacer;
    SignType signType = SignType::NEXT_CITY;
    engine::Ref<engine::Text> text;
    std::string portalFrom;

    void OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event);
    void Awake() override;
    void OnDestroy() override;

private:
    /// Shows `label`, or hides the sign when it is empty.
    void ShowCity(const std::string& label);
};

/// A gate's welcome sign: shown with the track's name on tracks with a gate, hidden elsewhere.
class SignGateController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> GateWelcomeText;

    void OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event);
    void Awake() override;
    void OnDestroy() override;
};
