#include "content/templates/PassengerTemplates.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/route/PassengerAI.hpp"

namespace {
constexpr int kBusSeats = 40;
/// Reach of the trigger volume that notices the passengers ahead.
constexpr float kNoticeRadius = 1.2f;

engine::GameObject* Point(engine::GameObject& bus, const char* name, engine::Vector3 local) {
    engine::GameObject* point = engine::GameObject::Create(name, &bus.transform());
    point->transform().SetLocalPosition(local);
    return point;
}
}  // namespace

const std::vector<std::string>& PassengerTemplates::ModelNames() {
    static const std::vector<std::string> names{"psg_pljr1", "psg_pljr2", "psg_ibu1", "psg_bapak1"};
    return names;
}

void PassengerTemplates::Register() {
    for (const std::string& name : ModelNames()) {
        engine::Resources::RegisterTemplate("Passenger/" + name, &PassengerTemplates::BuildFigure);
    }
}

void PassengerTemplates::BuildFigure(engine::GameObject& root) {
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    root.AddComponent<engine::Animator>();
    root.AddComponent<PassengerAI>();
    auto* notice = root.AddComponent<engine::SphereCollider>();
    notice->SetRadius(kNoticeRadius);
    notice->SetCenter({0.0f, 0.9f, kNoticeRadius * 0.5f});
    notice->SetIsTrigger(true);

    engine::GameObject* figure = engine::GameObject::Create("Body", &root.transform());
    figure->SetTag("Passenger");
    auto* capsule = figure->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0.0f, 0.85f, 0.0f});
    capsule->SetIsTrigger(true);
}

void PassengerTemplates::AddBusPoints(engine::GameObject& bus, ZORVEKVehicleVisualEffects& effects) {
    // Doors on the right-hand side (the kerb), stairs just inside them.
    effects.frontBusDoor = Point(bus, "FrontDoor", {1.6f, 0.0f, 4.2f});
    effects.frontBusStairs = Point(bus, "FrontStairs", {1.0f, 0.3f, 4.2f});
    effects.rearBusDoor = Point(bus, "RearDoor", {1.6f, 0.0f, -1.5f});
    effects.rearBusStairs = Point(bus, "RearStairs", {1.0f, 0.3f, -1.5f});
    effects.passengerCountLimit = kBusSeats;
    bus.AddComponent<BusSpeedAnalyzer>();
}
