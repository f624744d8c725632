// Templates of the traffic vehicles: cars, a van, a truck, a coach and a motorcycle, under "Traffic/".
#include "content/templates/TrafficTemplates.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/LicensePlate.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
// One row describes a vehicle for the whole builder. Sizes are width, height and length in x, y,
// z. The car type and the lane kind are chosen separately: the box truck is a CAR to the game's
// component but Heavy to the lane navigation.
struct Kind {
    const char* name;
    ZORVEKTrafficCar::CarType type;
    engine::TSVehicleType laneKind;
    engine::Vector3 size;
    float maxSpeed;
    engine::Color paint;
};

// The registered builders keep references to these rows, so the table has to live as long as the
// templates do. Each name also ends a template path, as in "Traffic/Car_Sedan_A".
const Kind kKinds[] = {
    {"Car_Sedan_A", ZORVEKTrafficCar::CarType::CAR, engine::TSVehicleType::Light, {1.8f, 1.4f, 4.4f}, 13.0f, {0.7f, 0.1f, 0.1f, 1}},
    {"Car_Hatch_B", ZORVEKTrafficCar::CarType::CAR, engine::TSVehicleType::Light, {1.7f, 1.5f, 3.8f}, 12.0f, {0.1f, 0.3f, 0.7f, 1}},
    {"Truck_Box_C", ZORVEKTrafficCar::CarType::CAR, engine::TSVehicleType::Heavy, {2.4f, 3.0f, 7.5f}, 10.0f, {0.8f, 0.8f, 0.8f, 1}},
    {"Coach_D", ZORVEKTrafficCar::CarType::BUS, engine::TSVehicleType::Bus, {2.5f, 3.2f, 11.0f}, 11.0f, {0.2f, 0.6f, 0.3f, 1}},
    {"Motor_E", ZORVEKTrafficCar::CarType::MOTORCYCLE, engine::TSVehicleType::Light, {0.8f, 1.4f, 2.0f}, 12.0f, {0.1f, 0.1f, 0.1f, 1}},
};

/// A low engine hum, one second, shared by every traffic vehicle.
std::shared_ptr<engine::AudioClip> EngineHum() {
    // The lambda runs on the first call only, and later calls return the same clip, so the samples
    // are computed once however many vehicles are built.
    static const std::shared_ptr<engine::AudioClip> hum = [] {
        constexpr int kRate = 22050;
        std::vector<float> samples(kRate);
        for (int i = 0; i < kRate; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Both tones complete whole cycles in the clip's one second, so it loops without a
            // click: at 22050 samples a second, a 90 Hz cycle takes exactly 245 samples. The
            // amplitudes add up to 0.3 at most, well inside the range of -1 to 1.
            samples[static_cast<std::size_t>(i)] = 0.2f * std::sin(2.0f * 3.14159265f * 90.0f * t) +
                                                   0.1f * std::sin(2.0f * 3.14159265f * 180.0f * t);
        }
        return engine::AudioClip::Create("TrafficEngine", std::move(samples), 1, kRate);
    }();
    return hum;
}

// Each call makes a new material, so lighting one vehicle's lamp does not light another's.
// Emission starts black, which means unlit.
std::shared_ptr<engine::Material> Lit(const std::string& name, engine::Color colour) {
    auto material = engine::Material::FromShaderName("Standard");
    material->name = name;
    material->SetColor("_Color", colour);
    material->SetColor("_EmissionColor", engine::Color::black());
    return material;
}

/// A plain texture of one colour: a lamp glass's emission map.
std::shared_ptr<engine::Texture2D> Tint(engine::Color colour) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
    // SetPixels takes one entry per pixel, so these four must match the 2 by 2 size above.
    const engine::Color pixels[4] = {colour, colour, colour, colour};
    texture->SetPixels(pixels);
    texture->Apply(false);
    return texture;
}

// The position is the box's centre in the parent's space, not a corner or its base. A part that
// stands on the ground therefore needs half its height as y.
engine::MeshRenderer* Part(const std::string& name, engine::Transform& parent, engine::Vector3 size, engine::Vector3 at,
                           std::shared_ptr<engine::Material> material) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(at);
    part->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box(size);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

engine::MeshRenderer* Part(const std::string& name, engine::Transform& parent, engine::Vector3 size, engine::Vector3 at,
                           engine::Color colour) {
    return Part(name, parent, size, at, Lit(name, colour));
}

/// A lamp glass: its own colour, dim, while its emission is black; lit, the emission colour times `glow`.
std::shared_ptr<engine::Material> Glass(const std::string& name, engine::Color colour, engine::Color glow) {
    auto material = Lit(name, colour);
    material->SetTexture("_EmissionMap", Tint(glow));
    return material;
}

const engine::Color kWarmWhite{1.0f, 0.95f, 0.8f, 1.0f};
const engine::Color kRedGlass{1.0f, 0.08f, 0.05f, 1.0f};

// Height and z are in the vehicle's space, and yaw turns the plate to face outward: 0 at the
// front, 180 at the rear. The date hangs 0.08 below the number, and both texts are listed in the
// plate's record so that it can fill them in.
void AddPlate(engine::Transform& parent, const char* name, float z, float height, float yaw) {
    engine::GameObject* plate = engine::GameObject::Create(name, &parent);
    plate->transform().SetLocalPosition({0.0f, height, z});
    plate->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    auto* record = plate->AddComponent<LicensePlate>();
    engine::GameObject* number = engine::GameObject::Create("Number", &plate->transform());
    record->NumberTexts.emplace_back(number->AddComponent<engine::TextMesh>());
    engine::GameObject* date = engine::GameObject::Create("Date", &plate->transform());
    date->transform().SetLocalPosition({0.0f, -0.08f, 0.0f});
    record->DateTexts.emplace_back(date->AddComponent<engine::TextMesh>());
}

// Places the lamps as fractions of the body size, with the origin midway along the vehicle. For
// the coach, 11 long and 3.2 high, the front is at z = 5.5, the brake lamp at z = -5.5 and y =
// 1.6, and the head lamp at y = 1.44. The lamp bars are 0.05 thick and centred on the body's end
// faces, so 0.025 shows outside the paint.
void AddLamps(ZORVEKTrafficCar& car, engine::Transform& root, const Kind& kind) {
    const engine::Vector3 s = kind.size;
    const float front = s.z * 0.5f;
    // The head, brake and siren lamps share one lit colour: white, so that each glass's emission map
    // gives its hue: warm white ahead, red behind.
    car.brakeOn = engine::Color::white();
    car.brakeLight = engine::Ref<engine::Renderer>(
        Part("BrakeLight", root, {s.x * 0.8f, 0.15f, 0.05f}, {0, s.y * 0.5f, -front}, Glass("BrakeLight", {0.4f, 0, 0, 1}, kRedGlass)));
    car.headLight = engine::Ref<engine::Renderer>(
        Part("HeadLight", root, {s.x * 0.8f, 0.15f, 0.05f}, {0, s.y * 0.45f, front}, Glass("HeadLight", {0.9f, 0.9f, 0.8f, 1}, kWarmWhite)));
    const engine::Color white = engine::Color::white();
    car.leftSignal = engine::Ref<engine::Renderer>(
        Part("LeftSignal", root, {0.1f, 0.1f, 0.1f}, {-s.x * 0.45f, s.y * 0.45f, front}, Glass("LeftSignal", {0.8f, 0.5f, 0, 1}, white)));
    car.rightSignal = engine::Ref<engine::Renderer>(
        Part("RightSignal", root, {0.1f, 0.1f, 0.1f}, {s.x * 0.45f, s.y * 0.45f, front}, Glass("RightSignal", {0.8f, 0.5f, 0, 1}, white)));
    engine::GameObject* beam = engine::GameObject::Create("HeadLightEffect", &root);
    beam->transform().SetLocalPosition({0, s.y * 0.45f, front + 0.5f});
    if (kind.type == ZORVEKTrafficCar::CarType::BUS) {
        // A coach's head lamps are its beam object alone: the glow of its glasses, shown while it is on.
        auto glow = Lit("HeadLightGlow", kWarmWhite);
        glow->SetColor("_EmissionColor", kWarmWhite);
        glow->EnableKeyword("_EMISSION");
        // The beam object is 0.5 ahead of the front, so -0.47 brings the glow back to 0.03 ahead
        // of it. Being 0.02 thick, it reaches 0.04, just beyond the head lamp glass that ends at
        // 0.025, and so covers it.
        Part("HeadLightGlow", beam->transform(), {s.x * 0.8f, 0.15f, 0.02f}, {0, 0, -0.47f}, std::move(glow));
    }
    // The beam starts off, and a coach's glow goes off with it as its child.
    beam->SetActive(false);
    car.headLightEffect = engine::Ref<engine::GameObject>(beam);
}

// Puts the driving components and the engine sound on the root, and the shapes, sensor, lamps and
// plates on children. The body and the sensor need objects of their own because each has a
// different layer.
void BuildVehicle(engine::GameObject& root, const Kind& kind) {
    root.AddComponent<engine::Rigidbody>();
    auto* navigation = root.AddComponent<engine::TSNavigation>();
    navigation->vehicleType = static_cast<int>(kind.laneKind);
    navigation->carDepth = kind.size.z;
    navigation->carWidth = kind.size.x;
    // The look-ahead grows with the vehicle's length: 18.4 for the sedan, 25 for the coach.
    navigation->lookAheadDistance = 14.0f + kind.size.z;
    auto* ai = root.AddComponent<ZORVEKTrafficAI>();
    ai->carHeight = kind.size.y;
    auto* simple = root.AddComponent<engine::TSSimpleCar>();
    simple->maxSpeed = kind.maxSpeed;
    auto* engineSound = root.AddComponent<engine::AudioSource>();
    engineSound->loop = true;
    engineSound->SetClip(EngineHum());

    engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
    body->SetLayer(engine::LayerMask::NameToLayer("Traffic AI"));
    body->SetTag(TagManager::TrafficCar);
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->SetSize(kind.size);
    // Collider and paint are raised by half the height, so both rest on y = 0 and cover the same
    // space.
    box->SetCenter({0.0f, kind.size.y * 0.5f, 0.0f});
    body->AddComponent<AIBody>();
    Part("Paint", body->transform(), kind.size, {0.0f, kind.size.y * 0.5f, 0.0f}, kind.paint);

    // The player sensor looks ahead of the car over its own lane only: a bus in the next lane, above all
    // one standing at a stop or a gate, is no head-on meeting, and braking for it would hold the car for
    // as long as the bus stands.
    engine::GameObject* sensor = engine::GameObject::Create("PlayerSensor", &root.transform());
    sensor->SetLayer(engine::LayerMask::NameToLayer("Traffic Sensor"));
    auto* sensorBox = sensor->AddComponent<engine::BoxCollider>();
    sensorBox->SetSize({kind.size.x + 3.0f, 3.0f, 20.0f});
    // Half the sensor's length is added to the front, so the box begins at the bumper. For the
    // sedan it spans z = 2.2 to 22.2, and it is 4.8 wide, 1.5 more than the body on each side.
    sensorBox->SetCenter({0.0f, 1.5f, kind.size.z * 0.5f + 10.0f});
    sensorBox->SetIsTrigger(true);
    ai->playerSensor = engine::Ref<engine::BoxCollider>(sensorBox);

    auto* car = root.AddComponent<ZORVEKTrafficCar>();
    car->Type = kind.type;
    // This is a bit mask, unlike the layer numbers given to SetLayer above, so the two cannot be
    // swapped.
    car->PlayerLayer = engine::LayerMask::GetMask("Player");
    engine::GameObject* ray = engine::GameObject::Create("DimRayStartPos", &root.transform());
    // The ray starts 1.5 ahead of the front, outside the vehicle's own body collider; for the
    // sedan that is z = 3.7.
    ray->transform().SetLocalPosition({0.0f, 1.0f, kind.size.z * 0.5f + 1.5f});
    car->DimRayStartPos = engine::Ref<engine::Transform>(&ray->transform());
    engine::GameObject* horn = engine::GameObject::Create("Horn", &root.transform());
    car->KlaxonAudioSource = engine::Ref<engine::AudioSource>(horn->AddComponent<engine::AudioSource>());
    for (const char* clip : {"Sounds/traffic_horn_low", "Sounds/traffic_horn_high"}) {
        // A clip that fails to load is skipped, so the list may hold two sounds, one or none. The
        // name `horn` here hides the horn object outside the loop.
        if (auto horn = engine::AudioClip::Load(clip)) car->KlaxonSounds.push_back(std::move(horn));
    }
    AddLamps(*car, root.transform(), kind);
    if (kind.type == ZORVEKTrafficCar::CarType::MOTORCYCLE) {
        engine::GameObject* top = engine::GameObject::Create("LegOnTop", &root.transform());
        engine::GameObject* down = engine::GameObject::Create("LegOnBottom", &root.transform());
        // Only the upper leg object is switched off, so a motorcycle starts with the lower one
        // active.
        top->SetActive(false);
        car->legOnTop = engine::Ref<engine::GameObject>(top);
        car->legOnBttom = engine::Ref<engine::GameObject>(down);
    } else {
        // Plates stand 0.02 outside the body so that the paint does not hide them. A motorcycle
        // gets only the rear one.
        AddPlate(root.transform(), "PlateFront", kind.size.z * 0.5f + 0.02f, 0.5f, 0.0f);
    }
    AddPlate(root.transform(), "PlateRear", -kind.size.z * 0.5f - 0.02f, 0.5f, 180.0f);
}
}  // namespace

void TrafficTemplates::Register() {
    for (const Kind& kind : kKinds) {
        // Capturing the row by reference works because the table is static; a row from a local
        // table would be gone by the time a vehicle is built.
        engine::Resources::RegisterTemplate(std::string("Traffic/") + kind.name,
                                            [&kind](engine::GameObject& root) { BuildVehicle(root, kind); });
    }
}

// Looks the templates up by the paths Register uses, so Register has to run first. The result
// keeps the table's order.
std::vector<std::shared_ptr<const engine::ObjectTemplate>> TrafficTemplates::All() {
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> all;
    for (const Kind& kind : kKinds) all.push_back(engine::Resources::LoadTemplate(std::string("Traffic/") + kind.name));
    return all;
}
