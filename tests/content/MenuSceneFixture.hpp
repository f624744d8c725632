// Fixture of the end-to-end tests over the sample menu scene: a file store, the sample content and
// default service answers, with helpers that wait, tap and drive as a player does.
#pragma once

#include <sstream>
#include <string>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/Content.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/RouteDrive.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "support/GameFixture.hpp"

class MenuSceneFixture : public GameFixture {
protected:
    MenuSceneFixture() : GameFixture(true) {
        engine::ServiceScript::ResetAll();
        content::RegisterAll();
    }
    ~MenuSceneFixture() override { engine::ServiceScript::ResetAll(); }

    /// Loads the menu scene and waits for the main menu with the loading bar gone.
    bool ReachMainMenu() {
        return LoadMenuScene(content::kMainScene) && StepUntil(
                                                         [] {
                                                             return InterfaceProbe::IsOpen("page MainMenu") &&
                                                                    !InterfaceProbe::IsFullScreenLoading();
                                                         },
                                                         600);
    }

    /// Taps "Career" and waits for the route selection and the frame its popup would open in.
    bool OpenRouteSelection() {
        if (!InterfaceProbe::Press("Career") ||
            !StepUntil([] { return InterfaceProbe::IsOpen("page RouteSelection"); })) {
            return false;
        }
        Step(2);
        return true;
    }

    /// Taps the markers of the source and the destination on the route map, as a player picks a
    /// route; the page then stands on its Ready tab.
    bool PickRoute(std::string_view from = "Cendana", std::string_view to = "Tirtapura") {
        return Tap(from) && Tap(to);
    }

    /// Picks the route from the first city to its first neighbour and taps "Ready".
    bool PickRouteAndPressReady() { return PickRoute() && InterfaceProbe::Press("Ready"); }

    /// Drives as the runner does, frame by frame, until `done` or `frames` have passed.
    template <typename Done>
    void DriveUntil(RouteDrive& drive, CareerDriveSteps& career, BusDriver& driver, int frames, Done done) {
        for (int frame = 0; frame < frames && !done(); ++frame) {
            Step();
            drive.Step();
            career.Step();
            driver.Step(kDt);
        }
    }

    /// From the main menu, starts a career from Karangsegara to Sekarwangi and drives it as the runner
    /// does onto the road track, whose arrival saves it with the riders taken on at the source's
    /// station, then leaves the route through the pause menu. False (the drive's log in `log`) when a
    /// step fails or nobody boarded.
    bool DriveACareerOntoTheRoadAndLeave(std::string& log) {
        if (!OpenRouteSelection() || !PickRoute("Karangsegara", "Sekarwangi") || !InterfaceProbe::Press("Ready")) {
            return false;
        }
        std::ostringstream out;
        BusDriver driver(Keys(), out);
        RouteDrive drive(driver, out);
        CareerDriveSteps career(driver, out, false);
        const auto onTheRoad = [] {
            const auto& route = GameController::Instance()->sceneController;
            return route && route->TrackIndex() >= 1 && route->StartDetectPos();
        };
        DriveUntil(drive, career, driver, 60 * 60 * 4, onTheRoad);
        const bool left = onTheRoad() && career.passengers().Boarded() > 0 && DriveInterfaceSteps(Keys(), out).LeaveRoute();
        log = out.str();
        return left;
    }

    /// Taps a button and steps past the frame a popup it asks for opens in.
    bool Tap(std::string_view label) {
        if (!InterfaceProbe::Press(label)) {
            return false;
        }
        Step(2);
        return true;
    }
};
