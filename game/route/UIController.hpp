// The in-drive interface controller; so far only the driving controls that the game states show and hide.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include <string>

/// The in-drive interface of a route, instantiated from the game controller's interface template.
class UIController : public engine::Behaviour {
public:
    /// The touch control rig.
    engine::Ref<engine::GameObject> controllerRig;
    /// The canvas of the dashboard info panel.
    engine::Ref<engine::GameObject> dashboardCanvas;
    /// The scene that leaving the route loads.
    std::string menuSceneName = "Main";

    /// Leaves the route: the game controller ends the game and loads the menu scene.
    void ExitGame();
};
