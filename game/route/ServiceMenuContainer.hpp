// The crane service panel: its toggle decides whether the crane may act.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

class UIController;

/// On `UIController::serviceMenu`. Opening it pauses the game; its close button resumes and hides it.
class ServiceMenuContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Toggle> craneToggle;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<UIController> _uiManager;

    /// The crane may act: the toggle is on.
    bool CraneService() const { return craneToggle && craneToggle->isOn(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> removeClose_;
};
