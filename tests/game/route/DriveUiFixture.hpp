// Test fixture of the driving interface in a bare route: a HUD with named control regions, both info
// panel placements, the pause menu and the crane panel, wired to the route fixture's bus.
#pragma once

#include <string>

#include "RouteFixture.hpp"
#include "engine/input/ButtonSpriteAnimator.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/RawImageMinimapUI.hpp"
#include "game/route/RestMenuContainer.hpp"
#include "game/route/ServiceMenuContainer.hpp"
#include "game/route/UIController.hpp"

// A test calls BuildInterface before using any of the fields below. The helpers depend on what it
// has already assigned, so its order matters: the HUD's dynamic controller comes before the
// regions, and the dashboard before the two placements.
class DriveUiFixture : public RouteFixture {
protected:
    // A null parent makes a root object. With `active` false the object is switched off only after
    // its RectTransform is added, and components added later join an inactive object.
    static engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, bool active = true) {
        engine::GameObject* object = engine::GameObject::Create(name, parent != nullptr ? &parent->transform() : nullptr);
        object->AddComponent<engine::RectTransform>();
        object->SetActive(active);
        return object;
    }
    static engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text) {
        auto* label = Ui(name, parent)->AddComponent<engine::Text>();
        label->SetText(text);
        return label;
    }
    // The name is also the caption, held by a child called "Text".
    static engine::Button* Button(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* object = Ui(name, parent);
        Label("Text", object, name);
        return object->AddComponent<engine::Button>();
    }
    // The name belongs to the outer object, while the animator returned sits on its child
    // "Control"; the region itself is that child's parent. Needs hud->dynamicController to be set.
    engine::ButtonSpriteAnimator* Region(const std::string& name) {
        engine::GameObject* region = Ui(name, hud->dynamicController.get());
        return Ui("Control", region)->AddComponent<engine::ButtonSpriteAnimator>();
    }

    // The panel starts hidden, with "-" in each label, so a label nobody wrote to can be told from
    // one set to zero or to empty text. Needs ui->dashboardCanvas.
    void BuildPlacement(MinimapPlacement& placement, const std::string& name) {
        engine::GameObject* panel = Ui(name, ui->dashboardCanvas.get(), false);
        placement.panelInfoObject = panel;
        placement.passengerText = Label("Passengers", panel, "-");
        placement.cashText = Label("Cash", panel, "-");
        placement.speedText = Label("Speed", panel, "-");
        placement.fuelText = Label("Fuel", panel, "-");
    }

    /// Builds the interface and lets it start; with `start` false it is left unstarted.
    void BuildInterface(bool start = true) {
        bus->gameObject().AddComponent<ZORVEKRigidbodyPause>();
        engine::GameObject* root = engine::GameObject::Create("Interface");
        ui = root->AddComponent<UIController>();
        engine::GameObject* rig = Ui("ControllerRig", root);
        rig->AddComponent<engine::TouchInputRig>();
        hud = rig->AddComponent<HUDController>();
        ui->controllerRig = rig;
        hud->dynamicController = Ui("DynamicController", rig);
        hud->visibilityButton = Ui("Visibility", rig);
        hud->touchZone = Ui("TouchZone", rig);
        engine::GameObject* minimap = Ui("Minimap", rig);
        minimap->AddComponent<engine::RawImage>();
        hud->minimapUi = minimap->AddComponent<RawImageMinimapUI>();
        wheel = Region("SteeringWheelRegion");
        accel = Region("AccelRegion");
        horn = Region("HornStd-Region");
        wiper = Region("WiperRegion");
        // The same animator is reachable both through the HUD and through the fixture's field.
        hud->hornAnimator = horn;
        // Built by hand because this region holds a text counter instead of an animated control.
        engine::GameObject* camera = Ui("CameraRegion", hud->dynamicController.get());
        hud->cameraButtonText = Label("Counter", camera, "");
        ui->dashboardCanvas = Ui("Dashboard", root);
        BuildPlacement(ui->mapOnTop, "Top");
        BuildPlacement(ui->mapAttached, "Attached");
        BuildMenus(*root);
        // Published only when the whole interface is wired, just ahead of the first frame.
        gc->uiController = ui;
        if (start) Step();
    }

    // The pause menu, service menu and crane loader all start inactive, so a test can see which of
    // them gets opened. The service container is not kept in a field and is reached through
    // ui->serviceMenu.
    void BuildMenus(engine::GameObject& root) {
        engine::GameObject* pause = Ui("PauseMenu", &root, false);
        rest = pause->AddComponent<RestMenuContainer>();
        rest->closeButton = Button("Resume", pause);
        rest->exitButton = Button("Exit", pause);
        ui->pauseMenu = pause;
        engine::GameObject* service = Ui("ServiceMenu", &root, false);
        auto* container = service->AddComponent<ServiceMenuContainer>();
        engine::GameObject* toggle = Ui("CraneToggle", service);
        container->craneToggle = toggle->AddComponent<engine::Toggle>();
        // Starts the toggle switched on without raising its change event, so no listener takes the
        // setup for a player's choice.
        container->craneToggle->SetIsOnWithoutNotify(true);
        ui->serviceMenu = service;
        ui->craneLoader = Ui("CraneLoader", &root, false);
    }

    // All of these are plain pointers to scene objects and stay null until BuildInterface has run.
    UIController* ui = nullptr;
    HUDController* hud = nullptr;
    RestMenuContainer* rest = nullptr;
    engine::ButtonSpriteAnimator* wheel = nullptr;
    engine::ButtonSpriteAnimator* accel = nullptr;
    engine::ButtonSpriteAnimator* horn = nullptr;
    engine::ButtonSpriteAnimator* wiper = nullptr;
};
