// The in-drive interface controller; so far only the driving controls that the game states show and hide.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

/// The in-drive interface of a route, instantiated from the game controller's interface template.
class UIController : public engine::Behaviour {
public:
    /// The touch control rig.
    engine::Ref<engine::GameObject> controllerRig;
    /// The canvas of the dashboard info panel.
    engine::Ref<engine::GameObject> dashboardCanvas;

    /// Shows or hides the dashboard (the screenshot tool hides it before a picture).
    void DisplayHUDDashboard(bool on) {
        if (dashboardCanvas) dashboardCanvas->SetActive(on);
    }
};
