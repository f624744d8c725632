/*
 * Assembles the in-drive interface as one object tree when the template is built.
 * `DriveInterface::Build` puts a `UIController` on the root, then the helpers here each add a
 * branch below that root and store references to its objects in the controller, the HUD or the
 * branch's own menu component. Nothing is looked up by path, so a control that is created but not
 * stored can be reached only through the tree or its control name. Click handlers hold `Ref`
 * handles and test them when the click comes. The controller has to exist before any helper runs,
 * because they all write into it.
 */
#include "content/templates/DriveInterface.hpp"

#include <string>
#include <vector>

#include "content/scenes/SettingsPage.hpp"
#include "content/scenes/TrackServices.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "content/templates/CareerScreens.hpp"
#include "content/templates/SpriteMinimapPanel.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/ButtonSpriteAnimator.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/bus/SteeringController.hpp"
#include "game/core/SettingsMenu.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/RawImageMinimapUI.hpp"
#include "game/route/RestMenuContainer.hpp"
#include "game/route/ServiceMenuContainer.hpp"
#include "game/route/UIController.hpp"
#include "game/route/UIPositioner.hpp"

namespace {
using engine::Ref;

/// A touch control's sprite animator on a new object of the region, showing `control`.
engine::ButtonSpriteAnimator* Control(engine::GameObject& region, const std::string& name, const std::string& sprite,
                                      engine::SpriteAnimatorKind kind = engine::SpriteAnimatorKind::Button) {
    // The object's name, the control's id and the three kinds of sprite name all come from the two
    // strings. For example, "SteeringArrows" with "hud-arrows" shows "hud-arrows" at rest and
    // "hud-arrows-pressed" when held, and as a joystick also "hud-arrows-left" and
    // "hud-arrows-right". A new control therefore needs its suffixed sprites to exist under
    // exactly those names.
    engine::GameObject* object = UiBuilder::Panel(name, &region.transform());
    object->AddComponent<engine::Image>()->sprite = sprite;
    auto* animator = object->AddComponent<engine::ButtonSpriteAnimator>();
    animator->kind = kind;
    // The name is also the input id. "SteeringWheel" is the same string that `BuildControllerRig`
    // gives to `AddSteeringWheel`, so the two have to be renamed together.
    animator->control = name;
    animator->neutral.sprite = sprite;
    animator->pressed.sprite = sprite + "-pressed";
    // Only a joystick gets leaning frames; for the other kinds `left` and `right` keep their
    // default values.
    if (kind == engine::SpriteAnimatorKind::Joystick) {
        animator->left.sprite = sprite + "-left";
        animator->right.sprite = sprite + "-right";
    }
    return animator;
}

// Makes an empty panel that carries the position for whatever is hung on it, so a control is moved
// by moving its region. The coordinates are local to `parent`. One region may hold several
// controls, as "ButtonsRegion" does.
engine::GameObject& Region(engine::GameObject& parent, const std::string& name, float x, float y) {
    engine::GameObject* region = UiBuilder::Panel(name, &parent.transform());
    region->transform().SetLocalPosition(engine::Vector3(x, y, 0.0f));
    return *region;
}

// Builds each control inside its region and hands the HUD the animators whose sprites it changes,
// together with the sprite names for each state. The wheel, the arrows, the two pedals and the
// camera button get no animator field in the HUD, as their pictures need no state beyond the ones
// set in `Control`.
void BuildRegions(HUDController& hud, engine::GameObject& dynamic) {
    // The wheel and the arrows are given the same position, so they lie over each other unless one
    // of the two regions is hidden.
    Control(Region(dynamic, "SteeringWheelRegion", -380.0f, -150.0f), "SteeringWheel", "hud-wheel",
            engine::SpriteAnimatorKind::SteeringWheel);
    Control(Region(dynamic, "SteeringArrowsRegion", -380.0f, -150.0f), "SteeringArrows", "hud-arrows",
            engine::SpriteAnimatorKind::Joystick);
    engine::GameObject& camera = Region(dynamic, "CameraRegion", 380.0f, 200.0f);
    Control(camera, "CameraButton", "hud-camera");
    // The counter hangs on the region beside the button, not on the button itself. "1/4" is only
    // the text it starts with.
    hud.cameraButtonText = Ref<engine::Text>(UiBuilder::Label("CameraCounter", &camera.transform(), "1/4"));
    Control(Region(dynamic, "AccelRegion", 400.0f, -150.0f), "Accelerator", "hud-gas");
    Control(Region(dynamic, "BrakeRegion", 300.0f, -150.0f), "Brake", "hud-brake");
    hud.hornAnimator = Ref<engine::ButtonSpriteAnimator>(
        Control(Region(dynamic, "HornStd-Region", -250.0f, -60.0f), "Horn", "hud-horn"));
    hud.wiperAnimator = Ref<engine::ButtonSpriteAnimator>(
        Control(Region(dynamic, "WiperRegion", 200.0f, 60.0f), "Wiper", "hud-wiper-0"));
    // Entry 0 is the sprite the wiper control was built with, so the list and the picture agree
    // from the start. Keep the entries in order of state.
    hud.wiperSprites = {"hud-wiper-0", "hud-wiper-1", "hud-wiper-2"};
    engine::GameObject& starter = Region(dynamic, "StarterRegion", 200.0f, 0.0f);
    // The starter, the gear, the door and the parking control each begin with one of the two
    // sprites stored for them just below, so the first picture is already one of the HUD's known
    // states.
    hud.starterAnimator = Ref<engine::ButtonSpriteAnimator>(Control(starter, "Starter", "hud-engine-on"));
    hud.onSprite = "hud-engine-on";
    hud.offSprite = "hud-engine-off";
    engine::GameObject& buttons = Region(dynamic, "ButtonsRegion", 250.0f, 120.0f);
    hud.gearAnimator = Ref<engine::ButtonSpriteAnimator>(Control(buttons, "Gear", "hud-gear-forward"));
    hud.forwardGearSprite = "hud-gear-forward";
    hud.reverseGearSprite = "hud-gear-reverse";
    hud.doorAnimator = Ref<engine::ButtonSpriteAnimator>(Control(buttons, "Door", "hud-door-open"));
    hud.openSprite = "hud-door-open";
    hud.closeSprite = "hud-door-close";
    hud.headlampAnimator = Ref<engine::ButtonSpriteAnimator>(Control(buttons, "Headlamp", "hud-lamp-0"));
    // As with the wipers, the first entry repeats the sprite the headlamp control starts with. A
    // further lamp state needs its sprite added at the matching place in this list.
    hud.headLampSprite = {"hud-lamp-0", "hud-lamp-1", "hud-lamp-2", "hud-lamp-3"};
    hud.parkingButtonAnimator = Ref<engine::ButtonSpriteAnimator>(Control(buttons, "Parking", "hud-parking-on"));
    hud.parkingOnSprite = "hud-parking-on";
    hud.parkingOfSprinte = "hud-parking-off";
    engine::GameObject& signals = Region(dynamic, "SignalRegion", 0.0f, 200.0f);
    hud.signalLeftAnimator = Ref<engine::ButtonSpriteAnimator>(Control(signals, "SignalLeft", "hud-signal-left"));
    hud.signalHazardAnimator = Ref<engine::ButtonSpriteAnimator>(Control(signals, "SignalHazard", "hud-hazard"));
    hud.signalRightAnimator = Ref<engine::ButtonSpriteAnimator>(Control(signals, "SignalRight", "hud-signal-right"));
    engine::GameObject& strobes = Region(dynamic, "StrobeRegion", 100.0f, 200.0f);
    // The strobes start with their "off" picture, unlike the starter and the parking control,
    // which start with "on".
    hud.strobesAnimator = Ref<engine::ButtonSpriteAnimator>(Control(strobes, "Strobes", "hud-strobes-off"));
    hud.strobesOnSprite = "hud-strobes-on";
    hud.strobesOffSprite = "hud-strobes-off";
    // This is the whole region and not just the control, so switching it off also takes away
    // anything else placed in the region.
    hud.strobesButton = Ref<engine::GameObject>(&strobes);
}

/// The minimap's hide control on its panel and the show button that brings it back once slid away.
void BuildMinimapButtons(RawImageMinimapUI& minimap, engine::GameObject& rig) {
    // Both handlers copy this handle and test it on each click, so a click does nothing once the
    // handle is empty. Capturing the `minimap` parameter by reference would leave them bound to an
    // argument whose scope ends with this function.
    Ref<RawImageMinimapUI> self(&minimap);
    UiBuilder::Button("MinimapHideButton", &minimap.transform(), "v")->onClick.AddListener([self] {
        if (self) self->HideMinimap();
    });
    // The show button belongs to the rig and not to the minimap's panel, so it does not move or
    // disappear with the panel it has to bring back.
    engine::Button* show = UiBuilder::Button("MinimapShowButton", &rig.transform(), "^");
    show->onClick.AddListener([self] {
        if (self) self->ShowMinimap();
    });
    // The minimap is given the button's image, which has to sit on the same object as the button
    // for this lookup to find it.
    minimap._ButtonShowImage = Ref<engine::Image>(show->GetComponent<engine::Image>());
    // Hidden at first because the minimap itself starts out shown.
    show->gameObject().SetActive(false);
}

// Puts the touch input, the steering controller and the HUD on one object, so `ui.controllerRig`
// switches them and every on-screen control below them together. The HUD's fields are filled step
// by step as its children are made, and the finished HUD is returned.
HUDController& BuildControllerRig(UIController& ui, engine::GameObject& root) {
    engine::GameObject* rig = UiBuilder::Panel("ControllerRig", &root.transform());
    ui.controllerRig = Ref<engine::GameObject>(rig);
    // The bus reads its pedal axes through the rig, and the gear turns the scale of its "Vertical" axis.
    // The on-screen wheel counts while the wheel steering is chosen (the rig's switch of its id).
    engine::TouchSteeringWheel& wheel = rig->AddComponent<engine::TouchInputRig>()->rig.AddSteeringWheel("SteeringWheel");
    wheel.enableSwitch = "SW";
    rig->AddComponent<SteeringController>();
    auto* hud = rig->AddComponent<HUDController>();
    // The HUD's screenshot tool plays its shutter on the interface's own audio source.
    hud->shutterSound = engine::AudioClip::Load("Sounds/shutter");
    // The touch regions get a parent of their own, apart from the pause button, the minimap and
    // the other rig children. The HUD can then act on the regions as a group without touching the
    // rest.
    engine::GameObject* dynamic = UiBuilder::Panel("DynamicController", &rig->transform());
    hud->dynamicController = Ref<engine::GameObject>(dynamic);
    BuildRegions(*hud, *dynamic);
    engine::Button* pause = UiBuilder::Button("PauseButton", &rig->transform(), "II");
    hud->pauseButton = Ref<engine::GameObject>(&pause->gameObject());
    // Pausing goes to the `UIController`, not to the HUD beside the button, because the pause menu
    // is one of the controller's own branches.
    engine::Ref<UIController> self(&ui);
    pause->onClick.AddListener([self] {
        if (self) self->GotoRestMenu();
    });
    hud->visibilityButton =
        Ref<engine::GameObject>(&UiBuilder::Button("VisibilityButton", &rig->transform(), "HUD")->gameObject());
    hud->touchZone = Ref<engine::GameObject>(UiBuilder::Panel("TouchZone", &rig->transform()));
    engine::GameObject* minimap = UiBuilder::Panel("MinimapUI", &rig->transform());
    // The picture and the component that drives it share one object. `BuildMinimapButtons` then
    // hangs the hide button on that object, so it travels with the map.
    auto* map = minimap->AddComponent<engine::RawImage>();
    auto* minimapUi = minimap->AddComponent<RawImageMinimapUI>();
    hud->minimapUi = Ref<RawImageMinimapUI>(minimapUi);
    minimapUi->_MapImage = Ref<engine::RawImage>(map);
    BuildMinimapButtons(*minimapUi, *rig);
    engine::GameObject* native = UiBuilder::Panel("NativeUnit", &rig->transform());
    hud->nativeUnit = Ref<engine::Image>(native->AddComponent<engine::Image>());
    hud->floatHudButton =
        Ref<engine::GameObject>(&UiBuilder::Button("FloatUnitButton", &rig->transform(), "Ad")->gameObject());
    // This goes through the reference stored just above, so it has to stay after that assignment.
    // The button then stays hidden until some code switches it on.
    hud->floatHudButton->SetActive(false);
    return *hud;
}

// Fills one placement of the dashboard: an info panel with its four readouts and a hide button,
// plus the show button that belongs to it. It is called once for each placement on the same
// canvas, and `placement` is a field of the controller, so the references written here outlast the
// call.
void BuildPlacement(MinimapPlacement& placement, engine::GameObject& canvas, const std::string& name,
                    engine::Vector2 position) {
    engine::GameObject* panel = UiBuilder::Panel(name, &canvas.transform());
    UiBuilder::Place(*panel, position, engine::Vector2(220.0f, 120.0f));
    placement.panelInfoObject = Ref<engine::GameObject>(panel);
    engine::Transform* at = &panel->transform();
    placement.passengerText = Ref<engine::Text>(UiBuilder::Label("Passengers", at, "0"));
    placement.cashText = Ref<engine::Text>(UiBuilder::Label("Cash", at, "0"));
    placement.speedText = Ref<engine::Text>(UiBuilder::Label("Speed", at, "0"));
    placement.fuelText = Ref<engine::Text>(UiBuilder::Label("Fuel", at, "0"));
    placement.hideButton = Ref<engine::Button>(UiBuilder::Button("HideButton", at, ">"));
    // The show button is a sibling of the panel, since a child would vanish with the panel it
    // should reopen. Both placements put theirs straight on the canvas, so the panel's name goes
    // in front: "InfoPanelTop" gives "InfoPanelTopShowButton". The hide button sits inside its own
    // panel and needs no such prefix.
    engine::Button* show = UiBuilder::Button(name + "ShowButton", &canvas.transform(), "<");
    show->gameObject().SetActive(false);
    placement.showButton = Ref<engine::Button>(show);
    // The panel and its show button both start hidden, so neither placement is seen until one is
    // chosen.
    panel->SetActive(false);
}

// Builds both placements on one canvas, which lets `ui.dashboardCanvas` hide the dashboard
// whichever of them is in use.
void BuildDashboard(UIController& ui, engine::GameObject& root) {
    engine::GameObject* canvas = UiBuilder::Panel("DashboardCanvas", &root.transform());
    ui.dashboardCanvas = Ref<engine::GameObject>(canvas);
    BuildPlacement(ui.mapOnTop, *canvas, "InfoPanelTop", engine::Vector2(380.0f, 230.0f));
    BuildPlacement(ui.mapAttached, *canvas, "InfoPanelAttached", engine::Vector2(150.0f, -180.0f));
    // Both messages carry the same text and are children of the canvas, so they do not depend on
    // which info panel is active. They go into the list in the order of these names.
    for (const char* name : {"CabinFullMessage", "CabinFullMessageSmall"}) {
        engine::Text* text = UiBuilder::Label(name, &canvas->transform(), "The bus is full");
        text->gameObject().SetActive(false);
        ui.cabinFullMessages.emplace_back(text);
    }
}

// The menu object carries the components and is what gets shown or hidden, while the visible
// content sits in a child panel. This split lets the positioner move the panel without moving the
// menu.
void BuildPauseMenu(UIController& ui, engine::GameObject& root) {
    engine::GameObject* menu = UiBuilder::Panel("PauseMenu", &root.transform(), false);
    ui.pauseMenu = Ref<engine::GameObject>(menu);
    engine::GameObject* panel = UiBuilder::Panel("Panel", &menu->transform());
    auto* rest = menu->AddComponent<RestMenuContainer>();
    rest->panel = Ref<engine::RectTransform>(panel->GetComponent<engine::RectTransform>());
    engine::Transform* at = &panel->transform();
    UiBuilder::Label("Title", at, "Paused");
    rest->closeButton = Ref<engine::Button>(UiBuilder::Button("CloseButton", at, DriveInterface::kResumeLabel));
    rest->backButton = Ref<engine::Button>(UiBuilder::Button("BackButton", at, "X"));
    rest->settingButton = Ref<engine::Button>(UiBuilder::Button("SettingButton", at, DriveInterface::kSettingsLabel));
    rest->exitButton = Ref<engine::Button>(UiBuilder::Button("ExitButton", at, DriveInterface::kExitLabel));
    rest->exitMultiplayerButton = Ref<engine::Button>(UiBuilder::Button("ExitMultiplayerButton", at, "Leave Room"));
    rest->floatUnitButton = Ref<engine::Button>(UiBuilder::Button("FloatUnitButton", at, "Ad"));
    rest->reportLiveryButton = Ref<engine::Button>(UiBuilder::Button("ReportLiveryButton", at, "Report Livery"));
    auto* positioner = menu->AddComponent<UIPositioner>();
    // An empty marker of zero size at the centre. The "local" entry pairs the menu's panel with
    // this marker as the place to put it, so a further layout needs another marker and another
    // named entry.
    engine::GameObject* localSpot = UiBuilder::Panel("LocalPosition", &menu->transform());
    UiBuilder::Place(*localSpot, engine::Vector2(0.0f, 0.0f), engine::Vector2(0.0f, 0.0f));
    // Reads `rest->panel`, which therefore has to be set before this point.
    positioner->positionDataList.push_back(
        {"local", {{rest->panel, Ref<engine::RectTransform>(localSpot->GetComponent<engine::RectTransform>())}}});
    rest->uiPositioner = Ref<UIPositioner>(positioner);
}

// Makes three separate branches: the service menu, the overlay shown while the crane is coming,
// and the button for the service. The menu and the overlay start hidden. Since they are siblings,
// the overlay can be shown after the menu is closed.
void BuildCranePanels(UIController& ui, engine::GameObject& root) {
    engine::GameObject* menu = UiBuilder::Panel("ServiceMenu", &root.transform(), false);
    ui.serviceMenu = Ref<engine::GameObject>(menu);
    auto* service = menu->AddComponent<ServiceMenuContainer>();
    service->title = Ref<engine::Text>(UiBuilder::Label("Title", &menu->transform(), "Crane Service"));
    engine::Toggle* toggle = UiBuilder::Toggle("CraneToggle", &menu->transform(), "Crane");
    // Ticks the box without raising its change event, so building the menu cannot set off a
    // reaction to a choice the player has not made.
    toggle->SetIsOnWithoutNotify(true);
    service->craneToggle = Ref<engine::Toggle>(toggle);
    // The price text is read once, here. If the price changes later, this label has to be set
    // again through `service->cost`.
    service->cost = Ref<engine::Text>(UiBuilder::Label("Cost", &menu->transform(), UIController::CranePriceText()));
    service->closeButton = Ref<engine::Button>(UiBuilder::Button("CloseButton", &menu->transform(), "X"));
    ui.craneLoader = Ref<engine::GameObject>(UiBuilder::Panel("CraneLoader", &root.transform(), false));
    UiBuilder::Label("Text", &ui.craneLoader->transform(), "Crane on its way...");
    ui.CraneServiceButton =
        Ref<engine::GameObject>(&UiBuilder::Button("CraneServiceButton", &root.transform(), "Crane")->gameObject());
}

void BuildSettings(UIController& ui, engine::GameObject& root) {
    const GameController* gc = GameController::Instance();
    // The list is copied, and it is empty when there is no game controller or no database. The
    // page is still built in that case, just with no steering entries, so the interface can be put
    // together outside a full game.
    const std::vector<Steer> steers = gc != nullptr && gc->database != nullptr ? gc->database->steers : std::vector<Steer>{};
    SettingsMenu* settings = SettingsPage::Build(&root.transform(), steers);
    ui.settingMenu = Ref<engine::GameObject>(&settings->gameObject());
    // Without the menus' holder, closing goes back to the menu the page was opened from.
    if (settings->CloseButton) {
        engine::Ref<UIController> self(&ui);
        // The controller needs to be told which page to leave, so the handler keeps a second
        // handle for the page and acts only while both are set.
        engine::Ref<engine::GameObject> page(&settings->gameObject());
        settings->CloseButton->onClick.AddListener([self, page] {
            if (self && page) self->GoBackFromMenu(page.get());
        });
    }
}
}  // namespace

// The steps that take `*ui` depend on the controller made in the first line. The career screens
// and the sprite minimap get only the root. `BuildSettings` reads the `GameController` at this
// moment, so one created later adds no steering entries to the page.
void DriveInterface::Build(engine::GameObject& root) {
    auto* ui = root.AddComponent<UIController>();
    // The interface's own sounds (the screenshot's shutter) play unattenuated from here.
    root.AddComponent<engine::AudioSource>();
    BuildControllerRig(*ui, root);
    BuildDashboard(*ui, root);
    BuildPauseMenu(*ui, root);
    BuildCranePanels(*ui, root);
    TrackServices::BuildFuelMenu(*ui, root);
    CareerScreens::Build(root);
    BuildSettings(*ui, root);
    SpriteMinimapPanel::Build(root);
}
