#include "content/templates/PassengerTemplates.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/route/PassengerAI.hpp"

namespace {
constexpr int kBusSeats = 40;
/// Reach of the trigger volume that notices the passengers ahead.
constexpr float kNoticeRadius = 1.2f;
/// The figures' own layer: their bodies and notice volumes only meet one another, so that the
/// ground, the road and the cars under and around a crowd cost no contact tests.
constexpr const char* kFigureLayer = "Untouchables";
constexpr int kLayerCount = 32;
}  // namespace

const std::vector<std::string>& PassengerTemplates::ModelNames() {
    static const std::vector<std::string> names{"psg_pljr1", "psg_pljr2", "psg_ibu1", "psg_bapak1"};
    return names;
}

void PassengerTemplates::Register() {
    for (const std::string& name : ModelNames()) {
        engine::Resources::RegisterTemplate("Passenger/" + name, &PassengerTemplates::BuildFigure);
    }
    const int figures = engine::LayerMask::NameToLayer(kFigureLayer);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (layer != figures) engine::Physics::IgnoreLayerCollision(figures, layer);
    }
}

void PassengerTemplates::BuildFigure(engine::GameObject& root) {
    const int layer = engine::LayerMask::NameToLayer(kFigureLayer);
    root.SetLayer(layer);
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
    figure->SetLayer(layer);
    auto* capsule = figure->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0.0f, 0.85f, 0.0f});
    capsule->SetIsTrigger(true);
}

void PassengerTemplates::AddBusPoints(engine::GameObject& bus, ZORVEKVehicleVisualEffects& effects) {
    // The door and stair points come with the bus's model; the seats are the service's.
    effects.passengerCountLimit = kBusSeats;
    bus.AddComponent<BusSpeedAnalyzer>();
}
