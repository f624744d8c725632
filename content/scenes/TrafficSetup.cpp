// The gameplay scene's traffic object: the traffic controller, its automater and the plate setter.
#include "content/scenes/TrafficSetup.hpp"

#include "content/templates/TrafficTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/traffic/LicensePlate.hpp"
#include "game/traffic/TrafficAutomater.hpp"
#include "game/traffic/TrafficController.hpp"

void TrafficSetup::Build(engine::Transform& parent) {
    engine::GameObject* traffic = engine::GameObject::Create("Traffic", &parent);
    auto* automater = traffic->AddComponent<TrafficAutomater>();
    automater->maxFrameRate = 55.0;
    automater->minFrameRate = 30.0;
    automater->switchThreshold = 30;
    automater->trafficOnStart = 4;
    automater->trafficIncrement = 2;
    // Total cars per level, county cap, city cap, seconds between adjustments.
    automater->autoLevel = {24, 10, 14, 1.0f};
    automater->low = {12, 4, 6, 1.0f};
    automater->medium = {20, 8, 12, 1.0f};
    automater->high = {30, 12, 18, 1.0f};
    automater->SetupDensities();
    auto* controller = traffic->AddComponent<TrafficController>();
    controller->Vehicles = TrafficTemplates::All();
    controller->BuildDictionary();
    controller->unspawnRadius = 30.0f;
    traffic->AddComponent<LicensePlateSetter>();
}
