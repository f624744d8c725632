#include "content/templates/RouteTemplates.hpp"

#include "content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "content/templates/DriveInterface.hpp"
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

void RouteTemplates::BuildInterface(engine::GameObject& root) { DriveInterface::Build(root); }
