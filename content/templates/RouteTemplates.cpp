#include "content/templates/RouteTemplates.hpp"

#include "content/Content.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/UIController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"

void RouteTemplates::Register() {
    engine::Resources::RegisterTemplate(content::kDayNightTemplate, &RouteTemplates::BuildDayNight);
    engine::Resources::RegisterTemplate(content::kInterfaceTemplate, &RouteTemplates::BuildInterface);
}

void RouteTemplates::BuildDayNight(engine::GameObject& root) {
    auto* controller = root.AddComponent<DayNightController>();
    controller->hour = kStartHour;
    engine::GameObject* rain = engine::GameObject::Create("RainGenerator", &root.transform());
    controller->rainGenerator = rain->AddComponent<RainGenerator>();
}

void RouteTemplates::BuildInterface(engine::GameObject& root) {
    auto* controller = root.AddComponent<UIController>();
    // The interface's own sounds (the screenshot's shutter) play unattenuated from here.
    root.AddComponent<engine::AudioSource>();
    controller->controllerRig = engine::GameObject::Create("ControllerRig", &root.transform());
    // The touch controls' rig: the bus reads its pedal axes through it, and the gear turns the
    // scale of its "Vertical" axis; it is active while the driving controls are shown.
    controller->controllerRig->AddComponent<engine::TouchInputRig>();
    // The HUD's screenshot tool plays its shutter on the interface's own audio source.
    controller->controllerRig->AddComponent<HUDController>()->shutterSound = engine::AudioClip::Load("Sounds/shutter");
    root.AddComponent<engine::AudioSource>();
    controller->dashboardCanvas = engine::GameObject::Create("DashboardCanvas", &root.transform());
}
