// The runner's use of the driving interface: the pause menu, the crane service, leaving the route, signs and the panel.
#pragma once

#include <ostream>
#include <string>

#include "content/DrivePopupSteps.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class ScriptedInputSource;
}

/// Works the driving interface as a player would, alongside the built-in driver: it prints the pause
/// menu when it opens, can press its resume button, with `crane` presses F5 once and pays for the
/// crane in the offer popup (a refusal for too little money is acknowledged and the drive goes on),
/// leaves the route through the pause menu's exit button, prints the signs of each track the bus is
/// placed in, and answers the popups the game opens by itself (DrivePopupSteps). Call Step once
/// after every engine frame.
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
    /// True once the crane's payment was refused and the refusal acknowledged.
    bool CraneRefused() const { return craneRefused_; }
    /// The popups that open by themselves: the empty tank and the game over.
    DrivePopupSteps& popups() { return popups_; }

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
    bool craneRefused_ = false;
    int cashBefore_ = 0;
    DrivePopupSteps popups_;
};
