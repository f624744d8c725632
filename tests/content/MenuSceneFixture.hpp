// Fixture of the end-to-end tests over the sample menu scene: a file store, the sample content and
// default service answers, with helpers that wait and tap as a player does.
#pragma once

#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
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

    /// Taps a button and steps past the frame a popup it asks for opens in.
    bool Tap(std::string_view label) {
        if (!InterfaceProbe::Press(label)) {
            return false;
        }
        Step(2);
        return true;
    }
};
