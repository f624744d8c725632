/*
 * Builds a complete coach out of boxes and cylinders, with paint, glass, lamps and dials made in
 * code, and registers it as a template along with its engine sounds. The origin is on the ground
 * in the middle of the coach, with +z towards the front and -x the door side. Moving parts hang on
 * named nodes placed at their pivot, with the visible mesh offset or turned in a child, so a node
 * can be rotated without correction. Nothing is built on registration; that happens when a
 * template is used.
 */
#include "content/templates/ModCoachModel.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/vehicle/EngineSound.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The body is centred on x and z, so its sides are at plus and minus `kHalfWidth`, its front at
// `kFront` and its rear at `-kFront`.
constexpr float kHalfWidth = ModCoachModel::kWidth * 0.5f;
constexpr float kFront = ModCoachModel::kLength * 0.5f;
// Also used as the height of the wheel centres, which puts the bottom of each tyre exactly at
// ground level.
constexpr float kWheelRadius = 0.52f;

// `local` and `euler` are relative to the parent, with the angles in degrees and no turn by
// default.
GameObject* Node(GameObject& parent, const char* name, Vector3 local, Vector3 euler = {}) {
    GameObject* node = GameObject::Create(name, &parent.transform());
    node->transform().SetLocalPosition(local);
    node->transform().SetLocalEulerAngles(euler);
    return node;
}

// Each call makes a new material, so parts change together only where the caller passes the same
// one on.
std::shared_ptr<engine::Material> Lit(const char* name, Color colour, const char* shader = "Standard") {
    auto material = engine::Material::FromShaderName(shader);
    material->name = name;
    material->SetColor("_Color", colour);
    return material;
}

// Mesh and material arrive as shared pointers, which lets several objects use the same pair, as
// the tyres do.
void Show(GameObject& object, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// `size` is the full extent of the box and `local` its centre.
GameObject* Piece(GameObject& parent, const char* name, Vector3 local, Vector3 size, std::shared_ptr<engine::Material> material) {
    GameObject* node = Node(parent, name, local);
    Show(*node, engine::Mesh::Box(size), std::move(material));
    return node;
}

/// The coach's paint: a cream body with a deep red band below the windows and a blue skirt, so a
/// livery put in its place shows at once.
std::shared_ptr<engine::Texture2D> Livery() {
    // The band limits use whole-number division. With 64 rows the blue skirt covers rows 0 to 11,
    // the red band rows 20 to 31, and the rest stays cream.
    constexpr int kW = 128, kH = 64;
    auto texture = std::make_shared<engine::Texture2D>(kW, kH, engine::TextureFormat::RGB24, true);
    texture->name = ModCoachModel::kLiveryTextureName;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            Color c{0.93f, 0.89f, 0.78f, 1.0f};
            // Rows from the bottom of the body: the skirt, then the band that runs under the windows.
            if (y < kH / 5) c = {0.1f, 0.2f, 0.55f, 1.0f};
            else if (y > kH * 3 / 10 && y < kH / 2) c = {0.65f, 0.08f, 0.1f, 1.0f};
            texture->SetPixel(x, y, c);
        }
    }
    // Pixels set above take effect on the texture only once it is applied.
    texture->Apply();
    return texture;
}

/// A lamp glass: dark until its emission is raised.
std::shared_ptr<engine::Material> LampGlass(const char* name, Color colour) {
    // The glass keeps a quarter of the lamp's colour, so amber (1, 0.55, 0.05) becomes about
    // (0.25, 0.14, 0.01).
    auto material = Lit(name, {colour.r * 0.25f, colour.g * 0.25f, colour.b * 0.25f, 1.0f});
    material->SetColor("_EmissionColor", Color::clear());
    return material;
}

void AddBody(GameObject& root) {
    // White leaves the livery's colours untinted.
    auto paint = Lit("CoachBody", Color::white());
    paint->SetMainTexture(Livery());
    // With its centre at 1.95 and a height of 2.7, the body reaches from 0.6 to 3.3 above the
    // ground. The collider below repeats these numbers and has to change with them.
    Piece(root, "Body", {0, 1.95f, 0}, {ModCoachModel::kWidth, 2.7f, ModCoachModel::kLength}, paint);
    // The collider is the body's box: its vertices give the vehicle its bounds. It is never drawn.
    GameObject* collider = Node(root, "BodyCollider", {0, 1.95f, 0});
    collider->AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::Mesh::Box({ModCoachModel::kWidth, 2.7f, ModCoachModel::kLength});
    auto glass = Lit("CoachGlass", {0.08f, 0.12f, 0.16f, 1.0f});
    GameObject* windows = Node(root, "Windows", {});
    // The panes are 0.02 thick and centred 0.01 outside the wall, so they rest on the body's side
    // and their outer face does not flicker against it.
    Piece(*windows, "Left", {-kHalfWidth - 0.01f, 2.55f, -0.4f}, {0.02f, 0.9f, 9.8f}, glass);
    Piece(*windows, "Right", {kHalfWidth + 0.01f, 2.55f, -0.4f}, {0.02f, 0.9f, 9.8f}, glass);
    // The windscreen gets its own material since it uses a different shader from the side windows.
    Piece(root, "Windscreen", {0, 2.35f, kFront + 0.01f}, {2.3f, 1.3f, 0.02f}, Lit("CoachWindscreen", {0.08f, 0.12f, 0.16f, 1}, "Custom/WindscreenRain"));
}

void AddRunningGear(GameObject& root) {
    auto rubber = Lit("CoachTyre", {0.05f, 0.05f, 0.05f, 1.0f});
    // One mesh and one material serve all four tyres, so a change to either shows on every wheel.
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.32f, 18);
    const struct {
        const char* name;
        Vector3 at;
    } wheels[] = {{"Wheel_FL", {-1.05f, kWheelRadius, 4.2f}}, {"Wheel_FR", {1.05f, kWheelRadius, 4.2f}},
                  {"Wheel_RL", {-1.05f, kWheelRadius, -3.6f}}, {"Wheel_RR", {1.05f, kWheelRadius, -3.6f}}};
    // The tyre is a child turned on its side, so the wheel object itself can spin and steer unturned.
    for (const auto& wheel : wheels) Show(*Node(*Node(root, wheel.name, wheel.at), "Tyre", {}, {0, 0, 90}), tyre, rubber);
}

void AddDoorsAndEntries(GameObject& root) {
    auto leaf = Lit("CoachDoor", {0.2f, 0.25f, 0.3f, 1.0f});
    // Doors on the kerb side (left), the front one ahead of the front axle.
    Piece(*Node(root, "Door_F", {-kHalfWidth - 0.03f, 1.75f, 5.2f}), "Leaf", {0, 0, -0.5f}, {0.04f, 2.2f, 1.0f}, leaf);
    Piece(*Node(root, "Door_R", {-kHalfWidth - 0.03f, 1.75f, -0.6f}), "Leaf", {0, 0, -0.5f}, {0.04f, 2.2f, 1.0f}, leaf);
    // The entry points are on the ground, 0.4 outside the wall and level with the middle of each
    // leaf: 5.2 - 0.5 = 4.7 at the front and -0.6 - 0.5 = -1.1 at the rear. Moving a door means
    // moving its entry too.
    Node(root, "Entry_F", {-kHalfWidth - 0.4f, 0.0f, 4.7f});
    Node(root, "Entry_R", {-kHalfWidth - 0.4f, 0.0f, -1.1f});
}

void AddCab(GameObject& root) {
    auto dark = Lit("CoachTrim", {0.15f, 0.15f, 0.17f, 1.0f});
    Piece(root, "Mirror_L", {-kHalfWidth - 0.25f, 2.6f, kFront - 0.2f}, {0.05f, 0.4f, 0.25f}, dark);
    Piece(root, "Mirror_R", {kHalfWidth + 0.25f, 2.6f, kFront - 0.2f}, {0.05f, 0.4f, 0.25f}, dark);
    Piece(root, "Wiper_L", {-0.55f, 1.75f, kFront + 0.03f}, {0.9f, 0.03f, 0.02f}, dark);
    Piece(root, "Wiper_R", {0.55f, 1.75f, kFront + 0.03f}, {0.9f, 0.03f, 0.02f}, dark);
    // The node holds the column's tilt, and the rim is turned in a child so that its axis runs
    // along the node's z. Turning the node about its own z then spins the wheel in its plane.
    Show(*Node(*Node(root, "SteeringWheel", {-0.75f, 1.95f, 5.25f}, {-35, 0, 0}), "Rim", {}, {90, 0, 0}),
         engine::Mesh::Cylinder(0.25f, 0.04f, 18), dark);
    Piece(root, "GPS", {0.1f, 2.1f, 5.45f}, {0.25f, 0.16f, 0.03f}, Lit("CoachGPS", {0.05f, 0.05f, 0.06f, 1}, "Unlit/Color"));
    auto needle = Lit("CoachNeedle", {1.0f, 0.05f, 0.05f, 1.0f}, "Unlit/Color");
    // The pointer is 0.08 tall and raised by half of that, so its foot is at the node and it
    // sweeps round that end like a dial hand.
    Piece(*Node(root, "Needle_Speed", {-0.95f, 2.2f, 5.4f}), "Pointer", {0, 0.04f, 0}, {0.014f, 0.08f, 0.01f}, needle);
    Piece(*Node(root, "Needle_RPM", {-0.55f, 2.2f, 5.4f}), "Pointer", {0, 0.04f, 0}, {0.014f, 0.08f, 0.01f}, needle);
}

void AddLamps(GameObject& root) {
    const Color amber{1.0f, 0.55f, 0.05f, 1.0f}, red{1.0f, 0.05f, 0.05f, 1.0f}, white{1.0f, 0.97f, 0.85f, 1.0f};
    // The lamps are 0.04 thick, so an offset of 0.02 sets their inner face against the rear wall.
    const float rear = -kFront - 0.02f;
    // Every lamp has a material of its own, so raising the emission of one does not light another,
    // even where two share a colour.
    Piece(root, "Lamp_City", {0, 1.3f, rear}, {2.1f, 0.2f, 0.04f}, LampGlass("Lamp_City", red));
    Piece(root, "Lamp_Brake", {0, 1.6f, rear}, {2.1f, 0.15f, 0.04f}, LampGlass("Lamp_Brake", red));
    Piece(root, "Lamp_Reverse", {0, 1.05f, rear}, {0.6f, 0.15f, 0.04f}, LampGlass("Lamp_Reverse", white));
    Piece(root, "Lamp_Turn_L", {-1.1f, 1.25f, kFront + 0.02f}, {0.22f, 0.22f, 0.04f}, LampGlass("Lamp_Turn_L", amber));
    Piece(root, "Lamp_Turn_R", {1.1f, 1.25f, kFront + 0.02f}, {0.22f, 0.22f, 0.04f}, LampGlass("Lamp_Turn_R", amber));
}

/// One engine sound set variant: the package's engine sound playing `clip` from the engine bay.
void RegisterEngineSound(const std::string& name, const std::string& clip) {
    // The clip name is captured by value because the template function runs after this call has
    // returned.
    engine::Resources::RegisterTemplate("EngineSounds/" + name, [clip](GameObject& root) {
        auto* sound = root.AddComponent<engine::EngineSound>();
        sound->loopClip = engine::AudioClip::Load("Sounds/" + clip);
        sound->clipRPM = 1200.0f;
    });
}

}  // namespace

void ModCoachModel::Build(GameObject& root) {
    AddBody(root);
    AddRunningGear(root);
    AddDoorsAndEntries(root);
    AddCab(root);
    AddLamps(root);
}

// Each set yields two sounds. "coach" registers "EngineSounds/coach" playing
// "Sounds/engine_coach", and "EngineSounds/coach_int" playing "Sounds/engine_coach_int". A new set
// needs both clips under that pattern.
void ModCoachModel::Register() {
    engine::Resources::RegisterTemplate(kTemplate, [](GameObject& root) { Build(root); });
    for (const char* set : {"coach", "city"}) {
        RegisterEngineSound(set, std::string("engine_") + set);
        RegisterEngineSound(std::string(set) + "_int", std::string("engine_") + set + "_int");
    }
}
