// The runner's use of the driving interface: the pause menu, the crane service, leaving the route, signs and the panel.
#pragma once

#include <ostream>
#include <string>

#include "game/core/GameplayEvent.hpp"

namespace engine {
class ScriptedInputSource;
}

/// Works the driving interface as a player would, alongside the built-in driver: it prints the pause
/// menu when it opens, can press its resume button, with `crane` presses F5 once and pays for the
/// crane in the offer popup, leaves the route through the pause menu's exit button, and prints the
/// signs of each track the bus is placed in. Call Step once after every engine frame.
class DriveInterfaceSteps {
public:
    DriveInterfaceSteps(engine::ScriptedInputSource& keys, std::ostream& out);
    ~DriveInterfaceSteps();
    DriveInterfaceSteps(const DriveInterfaceSteps&) = delete;
    DriveInterfaceSteps& operator=(const DriveInterfaceSteps&) = delete;

    /// Ask for the crane service once, this many seconds of driving after the bus arrived.
    bool crane = false;
    float craneAt = 4.0f;

    void Step(float dt);
    /// Forgets the last route's crane service and menus, before the next route starts.
    void NewRoute();
    /// Leaves the route: opens the pause menu with the HUD's pause button and presses its exit
    /// button. False when the interface offers neither.
    bool LeaveRoute();
    /// True once the crane has been paid for and has put the bus back.
    bool CraneDone() const { return craneDone_; }

    /// Presses the open pause menu's resume button; false when no pause menu is open.
    static bool PressResume();
    /// The dashboard panel's values as the active placement shows them, e.g.
    /// " | panel passengers 0, cash 1.500.000, speed 32 km/h, fuel 67 L"; empty without a panel.
    static std::string PanelStatus();

    void OnSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event);

private:
    void WatchPauseMenu();
    void WorkCrane(float dt);
    void PrintSigns();

    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    bool pauseMenuOpen_ = false;
    bool signsPending_ = false;
    std::string portal_;
    float going_ = 0.0f;
    bool craneAsked_ = false;
    bool cranePaid_ = false;
    bool craneDone_ = false;
    int cashBefore_ = 0;
};
