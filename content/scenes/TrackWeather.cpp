/*
 * Dresses a track for night and rain. Place builds lamps and lit windows on every track and a roof
 * in a city; the night-only groups are switched off here and handed to components that refer to
 * them. Shape and Colour make the visible pieces, and pieces of one kind share a material. The
 * rain and roof detector methods are separate entry points that extend an object which already
 * exists: one gives the rain script its two particle systems, the other gives the bus a detector
 * for the layer that the roof slab is put on.
 */
#include "content/scenes/TrackWeather.hpp"

#include <memory>
#include <string_view>
#include <vector>

#include "content/scenes/TrackScenes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/RoofDetector.hpp"
#include "game/world/StreetLightController.hpp"

namespace {
/// The lamps stand outside the kerb lanes of the road the bus drives, from its start to its end.
constexpr float kLampFirstZ = -20.0f;
constexpr float kLampLastZ = 230.0f;
// Starting at -20, lamps stand at z -20, 20, 60, 100, 140, 180 and 220. The next would be 260,
// past the end, so there are seven.
constexpr float kLampSpacing = 40.0f;
constexpr float kLampHeight = 6.0f;
constexpr float kLampSide = 13.5f;
/// Where the bus's terminal lies on a city track (the track's terminal portal).
constexpr engine::Vector3 kTerminal{0.0f, 0.0f, 5.0f};

std::shared_ptr<engine::Material> Colour(const char* name, const char* shader, engine::Color colour) {
    // Each call makes a new material. Shapes that should change together must therefore be given
    // the result of one call, not one call each.
    auto material = engine::Material::FromShaderName(shader);
    material->name = name;
    material->SetColor("_Color", colour);
    return material;
}

engine::GameObject* Shape(const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          const std::shared_ptr<engine::Material>& material, engine::Vector3 position) {
    engine::GameObject* shape = engine::GameObject::Create(name, &parent);
    shape->transform().SetPosition(position);
    shape->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    shape->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return shape;
}

engine::Transform* FindDescendant(engine::Transform& root, std::string_view name) {
    // The search goes depth first and stops at the first match, or returns null. The root's own
    // name is not tested.
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

void FindAll(engine::Transform& root, std::string_view name, std::vector<engine::Transform*>& out) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) out.push_back(child);
        // The search goes on below a match as well, so an object nested inside another of the same
        // name is also collected.
        FindAll(*child, name, out);
    }
}

/// Lamp posts down both sides of the road; their heads glow and their lights shine only at night.
void StreetLights(engine::Transform& parent) {
    engine::GameObject* group = engine::GameObject::Create(TrackWeather::kStreetLightsName, &parent);
    auto* controller = group->AddComponent<StreetLightController>();
    auto pole = Colour("LampPole", "Standard", {0.3f, 0.3f, 0.32f, 1.0f});
    auto head = Colour("LampHead", "Standard", {0.9f, 0.85f, 0.6f, 1.0f});
    head->SetColor("_EmissionColor", {1.0f, 0.85f, 0.45f, 1.0f});
    // The controller gets the very material that the lamp heads share, so a change to its emission
    // shows on all of them at once.
    controller->emission_mats.push_back(head);
    engine::GameObject* lights = engine::GameObject::Create("LampLights", &group->transform());
    engine::GameObject* glows = engine::GameObject::Create("LampGlows", &group->transform());
    auto glow = Colour("LampGlow", "Unlit/Color", {1.0f, 0.8f, 0.4f, 0.35f});
    int index = 0;
    for (float z = kLampFirstZ; z <= kLampLastZ; z += kLampSpacing, ++index) {
        // Lamps alternate along the road: even indexes stand at x -13.5 and odd ones at 13.5,
        // which makes four on one side and three on the other.
        const float side = index % 2 == 0 ? -kLampSide : kLampSide;
        const engine::Vector3 foot{side, 0.0f, z};
        Shape("LampPole", group->transform(), engine::Mesh::Cylinder(0.12f, kLampHeight, 6), pole,
              foot + engine::Vector3{0.0f, kLampHeight * 0.5f, 0.0f});
        // A quarter of the side offset is taken back towards the road, so a foot at x -13.5 has
        // its head at x -10.125. The glow patch below uses the same shift to lie under the head.
        const engine::Vector3 top = foot + engine::Vector3{-side * 0.25f, kLampHeight, 0.0f};
        Shape("LampHead", group->transform(), engine::Mesh::Box({1.2f, 0.25f, 0.5f}), head, top);
        Shape("LampGlow", glows->transform(), engine::Mesh::Box({3.0f, 0.05f, 3.0f}), glow,
              foot + engine::Vector3{-side * 0.25f, 0.03f, 0.0f});
        engine::GameObject* lamp = engine::GameObject::Create("LampLight", &lights->transform());
        // At a height of 5.6 the light hangs clear below the head, which is centred at 6 and 0.25
        // thick.
        lamp->transform().SetPosition(top - engine::Vector3{0.0f, 0.4f, 0.0f});
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::LightType::Point;
        light->color = {1.0f, 0.82f, 0.5f, 1.0f};
        light->intensity = 2.0f;
        light->range = 16.0f;
    }
    controller->night_light1 = lights;
    controller->night_light2 = glows;
    // Both groups start switched off, so lights and glows stay hidden until something activates
    // them. The poles and heads hang directly under the group and remain visible by day.
    lights->SetActive(false);
    glows->SetActive(false);
}

/// Lit windows on both long sides of every roadside house, shown when the track is entered at night.
void NightWindows(engine::Transform& parent) {
    engine::GameObject* holder = engine::GameObject::Create("NightWindows", &parent);
    engine::GameObject* windows = engine::GameObject::Create("Windows", &holder->transform());
    auto lit = Colour("LitWindow", "Unlit/Color", {1.0f, 0.78f, 0.35f, 1.0f});
    std::vector<engine::Transform*> walls;
    // The houses have to be in place before this runs, since their walls are looked up once.
    // Collecting them first also keeps the hierarchy from growing while it is being walked.
    FindAll(parent, "Wall", walls);
    for (engine::Transform* wall : walls) {
        for (const float side : {-1.0f, 1.0f}) {
            // The offset is in the wall's own space, so the two windows end up on opposite sides
            // of the house whichever way it is turned.
            const engine::Vector3 at = wall->TransformPoint({side * 4.03f, 0.0f, 0.0f});
            Shape("Window", windows->transform(), engine::Mesh::Box({0.05f, 1.2f, 1.6f}), lit, at);
        }
    }
    windows->SetActive(false);
    // The holder is inactive while the component is added and given its windows. Activating it
    // comes last, so the component is never active without its `street_night` reference.
    holder->SetActive(false);
    holder->AddComponent<OldSwitchLights>()->street_night = windows;
    holder->SetActive(true);
}

/// A slab on the "Roof" layer on four posts over the terminal's station area.
void StationRoof(engine::Transform& parent) {
    engine::GameObject* roof = engine::GameObject::Create(TrackWeather::kStationRoofName, &parent);
    // An object takes a layer index, while the detector's `roofLayer` takes a mask. Both are
    // derived from LayerManager::LayerRoof and have to keep naming the same layer for the slab to
    // be found.
    roof->SetLayer(engine::LayerMask::NameToLayer(LayerManager::LayerRoof));
    roof->transform().SetPosition({kTerminal.x, TrackWeather::kRoofHeight, TrackWeather::kRoofCentreZ});
    roof->AddComponent<engine::BoxCollider>()->SetSize({TrackWeather::kRoofWidth, 0.4f, TrackWeather::kRoofLength});
    roof->AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::Mesh::Box({TrackWeather::kRoofWidth, 0.4f, TrackWeather::kRoofLength});
    roof->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Colour("StationRoof", "Standard", {0.35f, 0.45f, 0.6f, 1.0f}));
    auto post = Colour("RoofPost", "Standard", {0.55f, 0.55f, 0.58f, 1.0f});
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            // The posts are set 0.2 metres in from the slab's edges: x is -12.8 or 12.8 and z is
            // 8.2 or 27.8. They hang under the track, not the roof, and are given neither a
            // collider nor the roof layer.
            Shape("RoofPost", parent, engine::Mesh::Box({0.3f, TrackWeather::kRoofHeight, 0.3f}), post,
                  {kTerminal.x + x * (TrackWeather::kRoofWidth * 0.5f - 0.2f), TrackWeather::kRoofHeight * 0.5f,
                   TrackWeather::kRoofCentreZ + z * (TrackWeather::kRoofLength * 0.5f - 0.2f)});
        }
    }
}

engine::ParticleSystem& System(engine::GameObject& parent, const char* name, engine::Color colour) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    auto* system = object->AddComponent<engine::ParticleSystem>();
    // The tint goes on the renderer and the material stays white, so the colour is stated in one
    // place.
    auto* renderer = object->AddComponent<engine::ParticleSystemRenderer>();
    renderer->color = colour;
    renderer->SetSharedMaterial(Colour(name, "Sprites/Default", engine::Color::white()));
    return *system;
}
}  // namespace

void TrackWeather::Place(engine::Transform& parent, const std::string& /*trackName*/, bool isCity) {
    StreetLights(parent);
    NightWindows(parent);
    if (isCity) StationRoof(parent);
}

void TrackWeather::AddRainParticles(engine::GameObject& rainObject, RainScript& rain) {
    // Falling rain: long pale streaks from a wide cone 25 m up; heavy rain keeps about 2,700 alive.
    engine::ParticleSystem& fall = System(rainObject, "RainFall", {0.8f, 0.84f, 0.92f, 0.7f});
    // A drop lives 1.2 seconds at 24 metres per second and so travels 28.8 metres, enough to reach
    // the ground from 25 metres up. The cap of 3000 allows a steady 2500 drops per second.
    fall.maxParticles = 3000;
    fall.startLifetime = 1.2f;
    fall.startSpeed = 24.0f;
    fall.shape.radius = 16.0f;
    fall.shape.angle = 8.0f;
    // The system starts without emitting, so no rain falls until emission is switched on. The mist
    // below starts the same way.
    fall.emission.enabled = false;
    auto* fallRenderer = fall.gameObject().GetComponent<engine::ParticleSystemRenderer>();
    fallRenderer->width = 0.05f;
    fallRenderer->lengthScale = 0.05f;
    // Mist: wide faint patches hanging round the camera.
    engine::ParticleSystem& mist = System(rainObject, "RainMist", {0.8f, 0.82f, 0.86f, 0.03f});
    // With a life of 4 seconds, 240 patches allow a steady 60 per second, and at speed 1 each
    // drifts about 4 metres.
    mist.maxParticles = 240;
    mist.startLifetime = 4.0f;
    mist.startSpeed = 1.0f;
    mist.shape.radius = 18.0f;
    mist.emission.enabled = false;
    auto* mistRenderer = mist.gameObject().GetComponent<engine::ParticleSystemRenderer>();
    mistRenderer->width = 3.0f;
    mistRenderer->minLength = 2.0f;
    // The script is given components that belong to children of `rainObject`, so those children
    // have to exist for as long as it uses them.
    rain.RainFallParticleSystem = &fall;
    rain.RainMistParticleSystem = &mist;
}

void TrackWeather::AddRoofDetector(engine::GameObject& bus) {
    // Only the windscreen ray: a trigger box on the bus would also report the gates and stops the bus
    // drives through, as the bus's own.
    engine::GameObject* top = engine::GameObject::Create("RoofDetector", &bus.transform());
    top->transform().SetLocalPosition({0.0f, 3.6f, 0.0f});
    auto* detector = top->AddComponent<RoofDetector>();
    // The bus body must already be attached for its windscreen to be found. Otherwise the
    // detector's own transform, 3.6 metres above the bus's origin, stands in, so `windshield` is
    // never null.
    engine::Transform* glass = FindDescendant(bus.transform(), "Windscreen");
    detector->windshield = glass != nullptr ? glass : &top->transform();
    detector->roofLayer = engine::LayerMask::GetMask({LayerManager::LayerRoof});
}
