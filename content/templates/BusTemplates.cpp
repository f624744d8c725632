/*
 * Registers a resource template for each bus id found in the catalogue and assembles the player's
 * bus when such a template is built. The order inside Build carries data from step to step: the
 * chassis makes the wheels and view configuration that later steps pick up, and the effects
 * component is handed in turn to the lamps, the model and the passenger points. The accessory
 * mounts come last, since they look for the "Body" child, the vehicle controller, the model's
 * materials and the livery component.
 */
#include "content/templates/BusTemplates.hpp"

#include "content/templates/BusModel.hpp"
#include "content/templates/BusViewPoints.hpp"
#include "content/scenes/TrackWeather.hpp"

#include <nlohmann/json.hpp>

#include "content/templates/BusAudio.hpp"
#include "content/templates/PassengerTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/TagManager.hpp"
#include "content/templates/BusMounts.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "game/route/TriggerMonitor.hpp"
#include "game/traffic/PlayerSignsController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"

// Missing catalogue text is logged and ends the registration before the strobe data. Malformed
// text gives an empty id list instead, so the strobe data is registered but no bus is, and nothing
// is logged here.
void BusTemplates::Register() {
    const auto text = engine::Resources::LoadText("data/catalogue");
    if (!text) {
        engine::Log::Error("The catalogue data/catalogue is missing; no bus templates");
        return;
    }
    BusModel::RegisterStrobeData();
    for (const std::string& id : BusIds(*text)) {
        // The id is captured by value: the loop variable refers into a temporary list that is gone
        // by the time a template is built.
        engine::Resources::RegisterTemplate("Bus/" + id, [id](engine::GameObject& root) { Build(root, id); });
        BusModel::RegisterPreview(id);
    }
}

std::vector<std::string> BusTemplates::BusIds(const std::string& catalogueJson) {
    std::vector<std::string> ids;
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value,
    // which the next check catches.
    const auto json = nlohmann::json::parse(catalogueJson, nullptr, false);
    // `contains` is false for anything but an object, so a catalogue whose top level is an array
    // or a number also ends here with no ids.
    if (json.is_discarded() || !json.contains("buses") || !json["buses"].is_array()) {
        return ids;
    }
    for (const auto& bus : json["buses"]) {
        // Entries without a text id are skipped, and duplicates are kept. For example,
        // {"buses":[{"id":"A"},{"id":7},{}]} gives just "A".
        if (bus.contains("id") && bus["id"].is_string()) {
            ids.push_back(bus["id"].get<std::string>());
        }
    }
    return ids;
}

namespace {
constexpr float kBusMass = 10000.0f;
// Measured from the root to an axle and used with both signs: the axles lie at z 3.5 and -3.5, so
// they are 7 m apart.
constexpr float kWheelBase = 3.5f;
// Also used with both signs: the left and right wheels are 2 m apart.
constexpr float kTrack = 1.0f;
constexpr float kWheelHeight = 1.0f;

engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vector3 local, bool active = true) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(local);
    child->SetActive(active);
    return child;
}

// Makes two sibling objects at the same place: the hub with the wheel collider, and a model object
// named after it, such as "WheelFrontLeftModel", which the vehicle controller gets as the wheel's
// visible transform. Front wheels steer; rear wheels drive and take the handbrake.
void AddWheel(engine::GameObject& root, engine::VehicleController& vehicle, const char* name, engine::Vector3 local,
              bool front) {
    engine::GameObject* hub = Child(root, name, local);
    auto* collider = hub->AddComponent<engine::WheelCollider>();
    collider->radius = 0.5f;
    collider->suspensionDistance = 0.3f;
    collider->suspensionSpring = 400000.0f;
    collider->suspensionDamper = 40000.0f;
    engine::GameObject* model = Child(root, (std::string(name) + "Model").c_str(), local);
    engine::VehicleWheel wheel;
    wheel.wheelCollider = engine::Ref<engine::WheelCollider>(collider);
    wheel.wheelTransform = engine::Ref<engine::Transform>(&model->transform());
    wheel.steer = front;
    wheel.drive = !front;
    wheel.handbrake = !front;
    vehicle.wheels.push_back(wheel);
}

/// The body on its wheels: a 10 t bus, 11 m long, its box collider the "Player" collider.
engine::VehicleController& AddChassis(engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer("Player"));
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(kBusMass);
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize({2.5f, 2.4f, 11.0f});
    // A 2.4 m high box centred at 2.0 spans heights 0.8 to 3.2, so its underside lies at the
    // model's floor level and the space below is left to the wheels.
    box->SetCenter({0.0f, 2.0f, 0.0f});
    auto* vehicle = root.AddComponent<engine::VehicleController>();
    vehicle->maxDriveForce = 40000.0f;
    vehicle->maxBrakeForce = 80000.0f;
    // The order of these four calls fixes the wheel indexes: front left 0, front right 1, rear
    // left 2, rear right 3. BusMounts passes the same indexes on in its wheel registration.
    AddWheel(root, *vehicle, "WheelFrontLeft", {-kTrack, kWheelHeight, kWheelBase}, true);
    AddWheel(root, *vehicle, "WheelFrontRight", {kTrack, kWheelHeight, kWheelBase}, true);
    AddWheel(root, *vehicle, "WheelRearLeft", {-kTrack, kWheelHeight, -kWheelBase}, false);
    AddWheel(root, *vehicle, "WheelRearRight", {kTrack, kWheelHeight, -kWheelBase}, false);
    // Only the look-at and driver points are filled in here; BusViewPoints::Build finds this same
    // component later and adds the camera distances.
    auto* view = root.AddComponent<engine::VehicleViewConfig>();
    view->lookAtPoint = engine::Ref<engine::Transform>(&Child(root, "LookAtPoint", {0.0f, 2.5f, 0.0f})->transform());
    // The driver's eyes over the seat, looking a little down the road, so the gauges and the top of
    // the wheel are in the lower view and both mirrors through the windscreen.
    engine::GameObject* eyes = Child(root, "DriverViewPoint", {-0.7f, 2.45f, 4.1f});
    // From 2.45 m up, a tilt of 4 degrees meets the root's level about 35 m ahead.
    eyes->transform().SetLocalEulerAngles({4.0f, 0.0f, 0.0f});
    view->driverViewPoint = engine::Ref<engine::Transform>(&eyes->transform());
    return *vehicle;
}

/// Lamps and dashboard indicators, all off at first; the New series has the indicator lamps.
void AddLamps(engine::GameObject& root, ZORVEKVehicleVisualEffects& effects, MachineController::Series series) {
    effects.nearLight = Child(root, "NearLight", {0.0f, 1.2f, 5.5f}, false);
    effects.farLight = Child(root, "FarLight", {0.0f, 1.2f, 5.5f}, false);
    // An older bus stops here, so this function leaves its indicator fields untouched. Code that
    // uses them must allow for that.
    if (series != MachineController::Series::New) {
        return;
    }
    // The dashboard object itself is active; just the indicators under it start off, so each can
    // be switched on alone.
    engine::GameObject* dashboard = Child(root, "Dashboard", {-0.8f, 2.0f, 5.2f});
    effects.nearLightIndicator = Child(*dashboard, "NearLightIndicator", {}, false);
    effects.farlightIndicator = Child(*dashboard, "FarLightIndicator", {}, false);
    effects.doorIndicator = Child(*dashboard, "DoorIndicator", {}, false);
    effects.fuelIndicator = Child(*dashboard, "FuelIndicator", {}, false);
    effects.hazardIndicator = Child(*dashboard, "HazardIndicator", {}, false);
    effects.parkIndicator = Child(*dashboard, "ParkIndicator", {}, false);
}
}  // namespace

// The match is exact, so an unknown or empty id counts as New.
MachineController::Series BusTemplates::SeriesOf(const std::string& busId) {
    // The default bus is the older model; the others have the newer dashboard.
    return busId == "JB-001" ? MachineController::Series::Old : MachineController::Series::New;
}

void BusTemplates::Build(engine::GameObject& root, const std::string& busId) {
    root.SetTag(TagManager::Player);
    root.AddComponent<TriggerMonitor>()->SetEnabled(false);
    // The bus on the lane network: found and reserved ahead once traffic starts, signals to traffic.
    root.AddComponent<ZORVEKPlayerFinder>()->SetEnabled(false);
    root.AddComponent<ZORVEKPlayerReservePoints>();
    // The flash cast reaches the oncoming lane beside the bus's way.
    root.AddComponent<PlayerSignsController>()->CastRadius = 6.5f;
    // Must precede the model and the mounts: the model puts its tyres under the wheel model
    // objects when they exist, and the mounts register wheels only if they find the vehicle
    // controller.
    AddChassis(root);
    root.AddComponent<ZORVEKVehicleStandardInput>();
    BusAudio::Build(root, *root.AddComponent<ZORVEKVehicleAudio>());
    auto* effects = root.AddComponent<ZORVEKVehicleVisualEffects>();
    root.AddComponent<ZORVEKRigidbodyPause>();
    auto* machine = root.AddComponent<MachineController>();
    // Set before AddLamps, which reads it to decide whether the bus gets a dashboard.
    machine->busSeries = SeriesOf(busId);
    // With 2,500 m per litre below, a full tank of 200 litres lasts 500 km.
    machine->capacity = 200.0f;
    machine->meterPerLiter = 2500.0f;
    machine->updateInSeconds = 1.0f;
    AddLamps(root, *effects, machine->busSeries);
    BusModel::BuildFor(root, busId, *effects);
    TrackWeather::AddRoofDetector(root);
    BusViewPoints::Build(root, busId);
    PassengerTemplates::AddBusPoints(root, *effects);

    // BusMounts looks this child up by the exact name "Body". It is given no offset of its own, so
    // the mount positions can be read as positions in the bus's space.
    engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
    body->AddComponent<VehicleAccessoryController>()->busID = busId;

    // On the root, so that the renderers of the whole model are among its children and get its
    // private copies of the body and window materials.
    root.AddComponent<BusTexture>();
    BusMounts::Build(root, busId);
}
