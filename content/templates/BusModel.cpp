/*
 * Assembles a bus from generated boxes and cylinders, and generates the textures that animate its
 * strobes. BuildModel adds the parts shared by both uses; Build completes a preview, while
 * BuildFor completes a driven bus and wires the parts into its visual effects and detail
 * controller. The Add functions create their parts first and then stop if they got no effects, so
 * a preview looks like the bus but has nothing to drive it. RegisterPreview offers the preview as
 * a template, and RegisterStrobeData publishes the strobe animations, independent of any one bus.
 */
#include "content/templates/BusModel.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "content/scenes/MinimapObjects.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/bus/StrobeSystem.hpp"
#include "game/bus/StrobesAnimationData.hpp"
#include "game/bus/VehicleLODController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kLength = 11.0f;
constexpr float kWidth = 2.5f;
// The body's end face is at 5.5, so plates placed at 5.51 lie just ahead of it and do not flicker
// against it. The rear uses the same value negated.
constexpr float kFront = kLength * 0.5f + 0.01f;

// A box inside a combined mesh: its centre in the mesh's own coordinates and its full size, not
// half extents.
struct Piece {
    Vector3 center;
    Vector3 size;
};

// Position and angles are relative to the parent, so a node made under a hinge or a tilted column
// moves with it.
GameObject* Node(GameObject& parent, const char* name, Vector3 local, Vector3 euler = {}) {
    GameObject* node = GameObject::Create(name, &parent.transform());
    node->transform().SetLocalPosition(local);
    node->transform().SetLocalEulerAngles(euler);
    return node;
}

/// One mesh of several boxes, so a lamp pair is one renderer.
std::shared_ptr<engine::Mesh> Boxes(std::initializer_list<Piece> pieces) {
    std::vector<Vector3> v, n;
    std::vector<engine::Vector2> uv;
    std::vector<int> t;
    for (const Piece& p : pieces) {
        const auto box = engine::Mesh::Box(p.size);
        // Taken before this box's vertices are appended, because its triangle indices count from
        // 0. If the first box had 24 vertices, index 3 of the second would become 27.
        const int base = static_cast<int>(v.size());
        for (const Vector3& vertex : box->vertices()) v.push_back(vertex + p.center);
        n.insert(n.end(), box->normals().begin(), box->normals().end());
        uv.insert(uv.end(), box->uv().begin(), box->uv().end());
        for (int i : box->triangles()) t.push_back(base + i);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Boxes";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetTriangles(std::move(t));
    // The bounds must cover all the boxes, which may lie at opposite ends of the bus; stale bounds
    // could get the lamps culled while in view.
    mesh->RecalculateBounds();
    return mesh;
}

// A texture of one colour, for material slots that take a texture and not a colour. It is 2 x 2
// without mipmaps, as there is no detail to filter.
std::shared_ptr<engine::Texture2D> Plain(Color colour) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, colour);
    texture->Apply(false);
    return texture;
}

// Makes a new material on each call. Parts share one when the caller passes the same pointer on,
// and a later change to it then shows on all of them.
std::shared_ptr<engine::Material> Lit(const char* name, Color colour, const char* shader = "Standard") {
    auto material = engine::Material::FromShaderName(shader);
    material->name = name;
    material->SetColor("_Color", colour);
    return material;
}

/// A lamp glass: dark while its emission is 0, shining its colour at emission 1.
std::shared_ptr<engine::Material> LampGlass(const char* name, Color colour) {
    // The unlit glass keeps a quarter of its colour: amber {1, 0.55, 0.05} becomes about {0.25,
    // 0.14, 0.01}, dark but still recognisable.
    auto material = Lit(name, {colour.r * 0.25f, colour.g * 0.25f, colour.b * 0.25f, 1.0f});
    material->SetTexture("_EmissionMap", Plain(colour));
    // The emission colour multiplies the emission map, so clear means no glow; raising it to white
    // brings out the map's full colour.
    material->SetColor("_EmissionColor", Color::clear());
    return material;
}

// Puts a mesh and its material on an object and returns the renderer, which callers keep when the
// effects need to switch that part.
engine::MeshRenderer* Show(GameObject& object, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// The size goes into the mesh and the node's scale stays at 1, so children hung on a part are not
// stretched.
engine::MeshRenderer* Part(GameObject& parent, const char* name, Vector3 local, Vector3 size,
                           std::shared_ptr<engine::Material> material) {
    return Show(*Node(parent, name, local), engine::Mesh::Box(size), std::move(material));
}

const Color kAmber{1.0f, 0.55f, 0.05f, 1.0f};
const Color kRed{1.0f, 0.05f, 0.05f, 1.0f};
const Color kWhite{1.0f, 0.97f, 0.85f, 1.0f};
const Color kGlass{0.08f, 0.12f, 0.16f, 1.0f};
const Color kRubber{0.05f, 0.05f, 0.05f, 1.0f};
const Color kDash{0.15f, 0.15f, 0.17f, 1.0f};

// The shell (body, windows, windscreen) is drawn opaque, so it is an exterior detail group: the
// driver-seat and deck views hide it and look out over the dashboard.
constexpr const char* kShellName = "LOD_Shell";

// Must run before AddWindscreen and AddDetailGroups, which find the shell by its name. The body is
// 2.4 high and centred at y = 2, so it spans 0.8 to 3.2, and the windows stand 0.01 off its sides.
void AddBody(GameObject& model, const std::string& busId) {
    GameObject& shell = *Node(model, kShellName, {});
    // The colour lives in the texture, so a livery put in its place is drawn in its own colours.
    auto livery = Lit("Livery", Color::white());
    livery->SetMainTexture(Plain(BusModel::LiveryColour(busId)));
    Part(shell, "Body", {0, 2.0f, 0}, {kWidth, 2.4f, kLength}, livery);
    auto glass = Lit("Glass", kGlass);
    Part(shell, "WindowsLeft", {-kWidth * 0.5f - 0.01f, 2.55f, -0.3f}, {0.02f, 0.9f, 9.4f}, glass);
    Part(shell, "WindowsRight", {kWidth * 0.5f + 0.01f, 2.55f, -0.3f}, {0.02f, 0.9f, 9.4f}, glass);
    Part(shell, "RearWindow", {0, 2.6f, -kFront}, {2.1f, 0.8f, 0.02f}, glass);
}

void AddWindscreen(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    auto screen = Lit("Windscreen", kGlass, "Custom/WindscreenRain");
    // The windscreen belongs in the shell so that it is hidden together with the body. Without a
    // shell it goes straight under the model.
    engine::Transform* shell = model.transform().Find(kShellName);
    Part(shell != nullptr ? shell->gameObject() : model, "Windscreen", {0, 2.4f, kFront}, {2.3f, 1.3f, 0.02f}, screen);
    if (effects == nullptr) return;
    // The screen's material and the effects hold the same buffer, so drops drawn into it appear on
    // the glass. The drop and clear materials are separate objects, so setting one up does not
    // alter the screen.
    effects->rainDropsBuffer = std::make_shared<engine::RenderTexture>(128, 128, 0);
    effects->rainDropsBuffer->name = "RainDrops";
    screen->SetTexture("_RainTex", effects->rainDropsBuffer);
    effects->rainDropMaterial = Lit("RainDrops", Color::white(), "Custom/WindscreenRain");
    effects->rainClearMaterial = Lit("RainClear", Color::clear(), "Custom/WindscreenRain");
}

// Searches the bus root's direct children, not the model, because the tyres have to follow the
// wheel objects. A wheel name that is not found simply gets no tyre, and the tyres share one mesh
// and one material.
void AddTyres(GameObject& root) {
    auto rubber = Lit("Tyre", kRubber);
    const auto tyre = engine::Mesh::Cylinder(0.5f, 0.35f, 20);
    for (const char* wheel : {"WheelFrontLeftModel", "WheelFrontRightModel", "WheelRearLeftModel", "WheelRearRightModel"}) {
        for (const auto& child : root.children()) {
            if (child->name() != wheel) continue;
            // The cylinder's axis is y; a quarter turn about z lays it along x, the axle's
            // direction. The turn is on a child node, so the wheel object's own rotation stays
            // free to change.
            Show(*Node(*child, "Tyre", {}, {0, 0, 90}), tyre, rubber);
        }
    }
}

/// Standalone tyres for a model without wheel objects (the preview).
void AddStandingTyres(GameObject& model) {
    auto rubber = Lit("Tyre", kRubber);
    // The radius of 0.5 equals the height at which the tyres are placed below, so they touch y =
    // 0.
    const auto tyre = engine::Mesh::Cylinder(0.5f, 0.35f, 20);
    for (const auto& [name, at] : {std::pair{"TyreFrontLeft", Vector3{-1.0f, 0.5f, 3.5f}},
                                   std::pair{"TyreFrontRight", Vector3{1.0f, 0.5f, 3.5f}},
                                   std::pair{"TyreRearLeft", Vector3{-1.0f, 0.5f, -3.5f}},
                                   std::pair{"TyreRearRight", Vector3{1.0f, 0.5f, -3.5f}}}) {
        Show(*Node(model, name, at, {0, 0, 90}), tyre, rubber);
    }
}

/// Door leaves hinge at their front edge on the kerb side (left), turning about their local y.
void AddDoors(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    auto leaf = Lit("Door", {0.2f, 0.25f, 0.3f, 1.0f});
    GameObject* front = Node(model, "FrontDoor", {-kWidth * 0.5f - 0.03f, 1.95f, 5.2f});
    // The leaf is 1 m long and centred 0.5 behind its node, so the node is the hinge: the front
    // leaf reaches from z = 5.2 back to 4.2.
    Part(*front, "Leaf", {0, 0, -0.5f}, {0.04f, 2.1f, 1.0f}, leaf);
    GameObject* rear = Node(model, "RearDoor", {-kWidth * 0.5f - 0.03f, 1.95f, -0.6f});
    Part(*rear, "Leaf", {0, 0, -0.5f}, {0.04f, 2.1f, 1.0f}, leaf);
    if (effects == nullptr) return;
    effects->frontDoor = front;
    effects->rearDoor = rear;
    // The points line up with the middle of each closed leaf: 5.2 - 0.5 = 4.7 in front and -0.6 -
    // 0.5 = -1.1 at the rear. Door points are outside at ground height, stair points inside at
    // 0.9.
    effects->frontDoorPoint = Node(model, "FrontDoorPoint", {-2.2f, 0.0f, 4.7f});
    effects->rearDoorPoint = Node(model, "RearDoorPoint", {-2.2f, 0.0f, -1.1f});
    effects->frontStairPoint = Node(model, "FrontStairPoint", {-0.9f, 0.9f, 4.7f});
    effects->rearStairPoint = Node(model, "RearStairPoint", {-0.9f, 0.9f, -1.1f});
}

// The node stays at the model's origin, so the pieces' centres are model coordinates. One material
// covers the whole group, so its lamps light and go dark together.
engine::MeshRenderer* Lamp(GameObject& model, const char* name, std::initializer_list<Piece> pieces, Color colour) {
    return Show(*Node(model, name, {}), Boxes(pieces), LampGlass(name, colour));
}

void AddLamps(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    const float rear = -kFront;
    auto* head = Lamp(model, "HeadLamps", {{{-0.85f, 1.25f, kFront}, {0.45f, 0.25f, 0.04f}}, {{0.85f, 1.25f, kFront}, {0.45f, 0.25f, 0.04f}}}, kWhite);
    auto* tail = Lamp(model, "TailLamps", {{{-0.95f, 1.3f, rear}, {0.3f, 0.25f, 0.04f}}, {{0.95f, 1.3f, rear}, {0.3f, 0.25f, 0.04f}}}, kRed);
    auto* brake = Lamp(model, "BrakeLamps", {{{-0.95f, 1.6f, rear}, {0.3f, 0.2f, 0.04f}}, {{0.95f, 1.6f, rear}, {0.3f, 0.2f, 0.04f}}}, kRed);
    auto* reverse = Lamp(model, "ReverseLamps", {{{-0.55f, 1.3f, rear}, {0.2f, 0.2f, 0.04f}}, {{0.55f, 1.3f, rear}, {0.2f, 0.2f, 0.04f}}}, kWhite);
    // The turn signals pair a front and a rear lamp of the same side, unlike the other groups,
    // which pair left with right at one end of the bus. That lets a side blink as one renderer.
    auto* left = Lamp(model, "TurnLeftSignal", {{{-1.12f, 1.25f, kFront}, {0.22f, 0.22f, 0.04f}}, {{-1.12f, 1.0f, rear}, {0.22f, 0.22f, 0.04f}}}, kAmber);
    auto* right = Lamp(model, "TurnRightSignal", {{{1.12f, 1.25f, kFront}, {0.22f, 0.22f, 0.04f}}, {{1.12f, 1.0f, rear}, {0.22f, 0.22f, 0.04f}}}, kAmber);
    auto* hazardFront = Lamp(model, "HazardFront", {{{-1.05f, 3.1f, kFront}, {0.2f, 0.12f, 0.04f}}, {{1.05f, 3.1f, kFront}, {0.2f, 0.12f, 0.04f}}}, kAmber);
    auto* hazardRear = Lamp(model, "HazardRear", {{{-1.05f, 3.1f, rear}, {0.2f, 0.12f, 0.04f}}, {{1.05f, 3.1f, rear}, {0.2f, 0.12f, 0.04f}}}, kAmber);
    GameObject* interior = Node(model, "InteriorLight", {0, 3.05f, 0});
    Show(*interior, engine::Mesh::Box({0.3f, 0.04f, 6.0f}), Lit("InteriorLight", kWhite, "Unlit/Color"));
    auto* bulb = interior->AddComponent<engine::Light>();
    bulb->type = engine::LightType::Point;
    bulb->range = 6.0f;
    bulb->intensity = 0.6f;
    if (effects == nullptr) return;
    // Emission fits the material made by LampGlass, whose emission colour is what makes the lamps
    // shine.
    effects->lightingMode = ZORVEKVehicleVisualEffects::LightMode::Emission;
    // The field names do not all match the lamps: frontReverse takes the headlamps and cityLight
    // the tail lamps, while the reversing lamps go into rearReverse.
    effects->frontReverse = head;
    effects->cityLight = tail;
    effects->brakeLight = brake;
    effects->rearReverse = reverse;
    effects->turnLeftSignal = &left->gameObject();
    effects->turnRightSignal = &right->gameObject();
    effects->frontHazard = hazardFront;
    effects->rearHazard = hazardRear;
    // The beam objects must already be in the effects when this runs, since they are not made
    // here; a null one is skipped. The far beam reaches further in a narrower cone, 60 at 35
    // degrees against 25 at 60 degrees.
    for (GameObject* beam : {effects->nearLight.get(), effects->farLight.get()}) {
        if (beam == nullptr) continue;
        auto* light = beam->AddComponent<engine::Light>();
        light->type = engine::LightType::Spot;
        light->range = beam == effects->farLight.get() ? 60.0f : 25.0f;
        light->spotAngle = beam == effects->farLight.get() ? 35.0f : 60.0f;
        light->color = kWhite;
    }
}

/// The dashboard: its panel, the two signal lamps, the other indicators' lamps when the series has them,
/// the steering wheel and both needles. Seen from the driver's seat (BusTemplates' view point) the
/// gauges face the driver over the top of the wheel, and the wheel's upper half is in the lower view.
void AddDashboard(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    GameObject* panel = Node(model, "DashboardPanel", {-0.5f, 2.0f, 5.15f});
    Show(*panel, engine::Mesh::Box({1.5f, 0.25f, 0.5f}), Lit("Dashboard", kDash));
    // Moves an indicator onto the panel and gives it a lamp. Passing false drops its old world
    // pose, and the position is then set in the panel's frame. An indicator that already has a
    // mesh renderer keeps its own look, and null is ignored.
    auto indicatorLamp = [&](GameObject* indicator, Color colour, Vector3 at) {
        if (indicator == nullptr) return;
        indicator->transform().SetParent(&panel->transform(), false);
        indicator->transform().SetLocalPosition(at);
        if (!indicator->GetComponent<engine::MeshRenderer>()) {
            Show(*indicator, engine::Mesh::Box({0.05f, 0.02f, 0.05f}), Lit(indicator->name().c_str(), colour, "Unlit/Color"));
        }
    };
    const Color green{0.1f, 1.0f, 0.2f, 1.0f}, blue{0.2f, 0.4f, 1.0f, 1.0f};
    GameObject* leftSign = Node(*panel, "LeftSignIndicator", {});
    GameObject* rightSign = Node(*panel, "RightSignIndicator", {});
    // Both signs start hidden, so no turn is shown until something activates them.
    leftSign->SetActive(false);
    rightSign->SetActive(false);
    indicatorLamp(leftSign, green, {-0.35f, 0.13f, -0.1f});
    indicatorLamp(rightSign, green, {-0.15f, 0.13f, -0.1f});
    GameObject* column = Node(model, "SteeringColumn", {-0.75f, 1.95f, 4.75f}, {-35, 0, 0});
    // The column carries the tilt and the rim carries its own quarter turn, which leaves the wheel
    // node at zero rotation. Steering can therefore set the wheel's angle without losing either.
    GameObject* wheel = Node(*column, "SteeringWheel", {});
    Show(*Node(*wheel, "Rim", {}, {90, 0, 0}), engine::Mesh::Cylinder(0.25f, 0.04f, 18), Lit("SteeringWheel", kRubber));
    Part(*wheel, "Spoke", {0, 0, -0.03f}, {0.48f, 0.04f, 0.03f}, Lit("Spoke", kDash));
    // Each gauge is an upright dial on the back edge of the panel; its needle turns about the dial's
    // axis (local z, pointing away from the driver).
    auto needle = Lit("Needle", kRed, "Unlit/Color");
    auto dial = Lit("Dial", {0.05f, 0.05f, 0.06f, 1.0f}, "Unlit/Color");
    // Builds one gauge and returns its pointer node, which is what has to turn. The needle is 0.08
    // long and centred 0.04 up, so its lower end sits on the pivot and it swings round the dial's
    // centre.
    auto gauge = [&](const char* name, float x) {
        GameObject* face = Node(*panel, name, {x, 0.2f, -0.2f});
        Part(*face, "Face", {0, 0, 0.02f}, {0.18f, 0.18f, 0.01f}, dial);
        GameObject* pointer = Node(*face, "Pointer", {});
        Part(*pointer, "Needle", {0, 0.04f, 0}, {0.014f, 0.08f, 0.01f}, needle);
        return pointer;
    };
    GameObject* speedo = gauge("Speedometer", -0.55f);
    GameObject* rev = gauge("RevCounter", -0.05f);
    if (effects == nullptr) return;
    effects->leftSignIndicator = leftSign;
    effects->rightSignIndicator = rightSign;
    // These indicators come from the effects, so they have to be assigned before the model is
    // built. They stand 0.1 apart, and at y = 0.13 their tops rise just above the panel's upper
    // face at 0.125.
    indicatorLamp(effects->nearLightIndicator.get(), green, {0.05f, 0.13f, -0.1f});
    indicatorLamp(effects->farlightIndicator.get(), blue, {0.15f, 0.13f, -0.1f});
    indicatorLamp(effects->doorIndicator.get(), kAmber, {0.25f, 0.13f, -0.1f});
    indicatorLamp(effects->fuelIndicator.get(), kAmber, {0.35f, 0.13f, -0.1f});
    indicatorLamp(effects->hazardIndicator.get(), kRed, {0.45f, 0.13f, -0.1f});
    indicatorLamp(effects->parkIndicator.get(), kRed, {0.55f, 0.13f, -0.1f});
    effects->steeringWheel = &wheel->transform();
    effects->speedometer = &speedo->transform();
    effects->speedoActiveAxis = {0, 0, 1};
    // Both gauges use the same limits, a range of 240 centred on the upright needle. It holds 120
    // steps of 2.0 here and 6000 steps of 0.04 on the rev counter.
    effects->speedoMinValue = -120.0f;
    effects->speedoMaxValue = 120.0f;
    effects->speedoStep = 2.0f;
    effects->rpm = &rev->transform();
    effects->rpmActiveAxis = {0, 0, 1};
    effects->rpmMinValue = -120.0f;
    effects->rpmMaxValue = 120.0f;
    effects->rpmStep = 0.04f;
}

void AddWipers(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    auto arm = Lit("Wiper", kRubber);
    GameObject* left = Node(model, "LeftWiper", {-0.95f, 1.85f, kFront + 0.03f});
    // The arm is 0.9 long and centred 0.45 up, so it turns about its lower end at the node.
    Part(*left, "Arm", {0, 0.45f, 0}, {0.04f, 0.9f, 0.03f}, arm);
    GameObject* right = Node(model, "RightWiper", {0.15f, 1.85f, kFront + 0.03f});
    Part(*right, "Arm", {0, 0.45f, 0}, {0.04f, 0.9f, 0.03f}, arm);
    // The parked pose, with the arms almost lying down; the end rotation of -5 handed over below
    // is 85 degrees away.
    left->transform().SetLocalEulerAngles({0, 0, 80});
    right->transform().SetLocalEulerAngles({0, 0, 80});
    if (effects == nullptr) return;
    effects->leftWiper = left;
    effects->rightWiper = right;
    // Rises from 0 to 1 at half time and falls back to 0, so one run of the curve is a stroke out
    // and back and ends where it began.
    const engine::AnimationCurve sweep{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    effects->lTurnCurve = sweep;
    effects->rTurnCurve = sweep;
    effects->lLocalRotationEnd = {0, 0, -5};
    effects->rLocalRotationEnd = {0, 0, -5};
}

/// Two mirrors hung ahead of the windscreen's upper corners on arms from the roof, as a coach carries
/// them, so the driver sees both through the windscreen; each has a camera looking back, a little
/// outward and down the road, into its own target.
void AddMirrors(GameObject& model, ZORVEKVehicleVisualEffects* effects) {
    // One material serves both mirrors while they are off, so changing it affects the two sides
    // alike.
    auto off = Lit("MirrorOff", {0.3f, 0.32f, 0.35f, 1.0f});
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const float x = left ? -1.45f : 1.35f;
        GameObject* mirror = Node(model, left ? "MirrorLeft" : "MirrorRight", {x, 2.75f, kFront + 0.9f});
        Part(*mirror, "Arm", {0, 0.3f, -0.45f}, {0.04f, 0.04f, 0.9f}, Lit("MirrorArm", kRubber));
        auto* surface = Part(*mirror, "Surface", {0, 0, 0}, {0.25f, 0.45f, 0.05f}, off);
        // Yaw 180 would look straight back. Going past it to 192 turns the left camera towards -x,
        // and stopping short at 170 turns the right one towards +x, so both look outward; the
        // pitch of 6 tips them down.
        GameObject* cameraObject =
            Node(*mirror, left ? "RearCameraLeft" : "RearCameraRight", {0, 0, -0.1f}, {6.0f, left ? 192.0f : 170.0f, 0});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 30.0f;
        // Like the main camera, a mirror never shows the minimap's lines.
        camera->cullingMask = MinimapObjects::kOtherLayers;
        camera->targetTexture = std::make_shared<engine::RenderTexture>(96, 160);
        camera->targetTexture->name = left ? "RearViewLeft" : "RearViewRight";
        // An inactive camera draws nothing, so the mirrors cost no rendering until they are
        // switched on, and until then the surface shows the off material.
        cameraObject->SetActive(false);
        // Goes on to the next side instead of returning, so a preview gets both mirrors.
        if (effects == nullptr) continue;
        // Shows the camera's target on the surface. The effects receive this material and the off
        // one, which lets a mirror be switched by swapping materials.
        auto live = Lit(left ? "MirrorLeftLive" : "MirrorRightLive", Color::white(), "Unlit/Texture");
        live->SetMainTexture(camera->targetTexture);
        (left ? effects->rearMirrorLeft : effects->rearMirrorRight) = surface;
        (left ? effects->rearCameraLeft : effects->rearCameraRight) = camera;
        (left ? effects->leftRearviewEnabledMat : effects->rightRearviewEnabledMat) = live;
        (left ? effects->leftRearviewDisabledMat : effects->rightRearviewDisabledMat) = off;
    }
}

/// Where strobe accessories of each lamp position sit, named after the positions.
void AddStrobeMounts(GameObject& model) {
    // The table needs a row for each of the kPartCount positions: one too many does not compile,
    // and one too few leaves a null name that would reach Create. The side mounts at 1.26 stand
    // 0.01 off the body's sides at 1.25.
    static const std::pair<const char*, Vector3> kMounts[StrobeSystem::kPartCount] = {
        {"FrontMain", {0, 3.25f, kFront}},       {"FrontLeft1", {-0.6f, 1.0f, kFront}},
        {"FrontLeft2", {-0.3f, 1.0f, kFront}},   {"FrontRight1", {0.6f, 1.0f, kFront}},
        {"FrontRight2", {0.3f, 1.0f, kFront}},   {"FrontCenter1", {0, 1.0f, kFront}},
        {"FrontCenter2", {0, 1.6f, kFront}},     {"RearMain", {0, 3.25f, -kFront}},
        {"RearCenter1", {0, 1.0f, -kFront}},     {"RearCenter2", {0, 1.9f, -kFront}},
        {"RearLeft1", {-0.6f, 1.0f, -kFront}},   {"RearLeft2", {-0.3f, 1.0f, -kFront}},
        {"RearRight1", {0.6f, 1.0f, -kFront}},   {"RearRight2", {0.3f, 1.0f, -kFront}},
        {"LeftTrail", {-1.26f, 3.1f, 0}},        {"LeftCenter1", {-1.26f, 1.0f, 1.5f}},
        {"LeftCenter2", {-1.26f, 1.0f, -1.5f}},  {"RightTrail", {1.26f, 3.1f, 0}},
        {"RightCenter1", {1.26f, 1.0f, 1.5f}},   {"RightCenter2", {1.26f, 1.0f, -1.5f}},
        {"Beacons", {0, 3.25f, 0}},
    };
    GameObject* mounts = Node(model, "StrobeMounts", {});
    for (const auto& [name, at] : kMounts) Node(*mounts, name, at);
}

/// Exterior details drawn only from outside, a plain shell from the seats, the cabin only from inside.
void AddDetailGroups(GameObject& model, VehicleLODController* lod) {
    // Needs the shell from AddBody, which is looked up by name below. Without a controller the
    // groups are still made, but nothing switches between them, so they are all present at once.
    GameObject* high = Node(model, "LOD_HighExterior", {});
    auto trim = Lit("Trim", {0.75f, 0.75f, 0.78f, 1.0f});
    Part(*high, "FrontBumper", {0, 0.95f, kFront + 0.05f}, {2.5f, 0.3f, 0.1f}, trim);
    Part(*high, "RearBumper", {0, 0.95f, -kFront - 0.05f}, {2.5f, 0.3f, 0.1f}, trim);
    Part(*high, "RoofUnit", {0, 3.3f, -1.0f}, {1.6f, 0.2f, 2.5f}, trim);
    GameObject* low = Node(model, "LOD_LowExterior", {});
    // One box runs the whole length and shows 0.1 beyond the body at either end, standing in for
    // the two separate bumpers of the detailed group.
    Part(*low, "Bumpers", {0, 0.95f, 0}, {2.5f, 0.3f, kLength + 0.2f}, trim);
    GameObject* cabin = Node(model, "LOD_Interior", {});
    auto seat = Lit("Seat", {0.35f, 0.1f, 0.1f, 1.0f});
    for (int row = 0; row < 8; ++row) {
        // Eight rows, 1 m apart, run from z = 3.2 back to -3.8, which leaves the space ahead of
        // them for the driver's seat at 4.2.
        const float z = 3.2f - static_cast<float>(row) * 1.0f;
        Part(*cabin, "SeatLeft", {-0.7f, 1.25f, z}, {0.9f, 0.5f, 0.5f}, seat);
        Part(*cabin, "SeatRight", {0.7f, 1.25f, z}, {0.9f, 0.5f, 0.5f}, seat);
    }
    Part(*cabin, "DriverSeat", {-0.75f, 1.3f, 4.2f}, {0.5f, 0.6f, 0.5f}, seat);
    if (lod == nullptr) return;
    // The four flags choose the views in which a group is drawn. The shell and the detailed
    // exterior share the first, the plain exterior has the second, and the cabin has the last two,
    // so the body and the cabin are not shown together.
    if (engine::Transform* shell = model.transform().Find(kShellName)) lod->items.push_back({shell, true, false, false, false});
    lod->items.push_back({&high->transform(), true, false, false, false});
    lod->items.push_back({&low->transform(), false, true, false, false});
    lod->items.push_back({&cabin->transform(), false, false, true, true});
}

// Builds what the preview and the driven bus have in common; null effects are allowed and skip the
// wiring. AddBody has to come before AddWindscreen, which puts its glass into the shell. Tyres and
// detail groups are left to the caller, as they differ between the two.
GameObject& BuildModel(GameObject& root, const std::string& busId, ZORVEKVehicleVisualEffects* effects) {
    GameObject* model = Node(root, "Model", {});
    AddBody(*model, busId);
    AddWindscreen(*model, effects);
    AddDoors(*model, effects);
    AddLamps(*model, effects);
    AddDashboard(*model, effects);
    AddWipers(*model, effects);
    AddMirrors(*model, effects);
    AddStrobeMounts(*model);
    return *model;
}

}  // namespace

// Picks a colour from the id's hash, so a bus keeps its colour within a run without a stored
// table. A hash of 20 gives 20 % 6 = 2, the third colour. Different ids can land on the same
// colour, and the hash may differ between standard libraries.
Color BusModel::LiveryColour(const std::string& busId) {
    static const Color kLiveries[] = {{0.85f, 0.2f, 0.15f, 1}, {0.15f, 0.45f, 0.8f, 1}, {0.95f, 0.75f, 0.1f, 1},
                                      {0.2f, 0.65f, 0.3f, 1},  {0.9f, 0.9f, 0.88f, 1}, {0.55f, 0.25f, 0.7f, 1}};
    const std::size_t h = std::hash<std::string>{}(busId);
    return kLiveries[h % std::size(kLiveries)];
}

// The preview has no wheel objects to carry tyres, so it gets standing ones, and no effects or
// detail controller are connected.
void BusModel::Build(GameObject& root, const std::string& busId) {
    GameObject& model = BuildModel(root, busId, nullptr);
    AddStandingTyres(model);
    AddDetailGroups(model, nullptr);
}

// Expects a root whose wheel objects already exist, and effects whose beams and indicators are
// already assigned, because the steps below look them up and do not create them. The detail
// controller is added to the root, not to the model.
void BusModel::BuildFor(GameObject& root, const std::string& busId, ZORVEKVehicleVisualEffects& effects) {
    GameObject& model = BuildModel(root, busId, &effects);
    AddTyres(root);
    AddDetailGroups(model, root.AddComponent<VehicleLODController>());
    effects.vehicleModel = &model;
    effects.vehicleCollider = &root;
}

void BusModel::RegisterPreview(const std::string& busId) {
    const std::string path = "PreviewBus/" + busId;
    // The returned paths are compared in full, so another entry, such as one for "bus10" when
    // "bus1" is asked for, does not count. An id that is already known is left alone, which makes
    // repeated calls harmless.
    const auto known = engine::Resources::TemplatePaths(path);
    if (std::find(known.begin(), known.end(), path) != known.end()) return;
    // The id is captured by value, because the template is built after this call has returned.
    engine::Resources::RegisterTemplate(path, [busId](GameObject& root) { Build(root, busId); });
}

namespace {
using Mask = std::function<Color(int x, int y, int width)>;

// Paints a strobe texture by asking the mask for the colour of each pixel. Columns are lamps and
// rows are moments in time; red, green and blue stand for colours 1, 2 and 3 of a preset.
std::shared_ptr<engine::Texture2D> Animation(int width, const Mask& mask) {
    auto texture = std::make_shared<engine::Texture2D>(width, StrobeSystem::kTextureHeight, engine::TextureFormat::RGB24, false);
    // Point filtering keeps neighbouring lamps and moments from blending, so flashes switch hard
    // on and off.
    texture->filterMode = engine::FilterMode::Point;
    for (int y = 0; y < StrobeSystem::kTextureHeight; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, mask(x, y, width));
    texture->Apply(false);
    return texture;
}

/// Colour 1 flashes twice on the left half, colour 2 twice on the right half, colour 3 closes the cycle.
Color DoubleFlash(int x, int y, int width) {
    // Phases last 16 rows. The left half is lit in rows 0 to 15 and 32 to 47, the right half in 64
    // to 79 and 96 to 111, and from row 112 the whole width shows colour 3.
    const int phase = y / 16;
    // With a single column, width / 2 is 0 and the left half would be empty, so that one lamp
    // counts as both halves.
    const bool leftHalf = width == 1 || x < width / 2, rightHalf = width == 1 || x >= width / 2;
    if (y >= 112) return {0, 0, 1, 1};
    if (phase < 4 && phase % 2 == 0 && leftHalf) return {1, 0, 0, 1};
    if (phase >= 4 && phase % 2 == 0 && rightHalf) return {0, 1, 0, 1};
    return {0, 0, 0, 1};
}

/// A light running along the band, colour 1 only.
Color Chase(int x, int y, int width) {
    // The light moves on one column every 8 rows and wraps round: at width 4, row 8 lights column
    // 1 and row 32 is back at column 0.
    return (y / 8) % width == x ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1};
}
}  // namespace

// Fills one data object with the textures, presets and bus-state animations, and registers it when
// it is complete.
void BusModel::RegisterStrobeData() {
    auto data = std::make_shared<StrobesAnimationData>();
    data->strobesShader = engine::Shader::Find("Custom/Strobe");
    for (int group = 0; group < StrobeSystem::kGroupCount; ++group) {
        // The width depends on the group, so each default animation has as many columns as its
        // group asks for and is stored with the group's number.
        const int width = StrobeSystem::GetGropTextureSize(static_cast<StrobeSystem::GroupId>(group));
        data->defaultAnimations.push_back({group, Animation(width, DoubleFlash)});
    }
    data->beaconsAnimationTexture = Animation(8, [](int x, int y, int) {
        // Two neighbouring columns of the eight are lit, and the pair shifts down by one every 4
        // rows: columns 0 and 1 at row 0, then 7 and 0 at row 4. A full turn takes 32 rows.
        return ((x + y / 4) % 8) < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1};
    });
    data->strobesOffAnimationTexture = Animation(StrobeSystem::kTextureWidth, [](int, int, int) { return Color{0, 0, 0, 1}; });
    // Each preset gives colours 1, 2 and 3 in that order. Animations that use colour 3 alone, like
    // the steady ones below, come out blue in the first preset and white in the other two.
    data->colorPresets = {{"Red Green Blue", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
                          {"Police", {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}},
                          {"Amber", {1, 0.55f, 0, 1}, {1, 0.55f, 0, 1}, {1, 1, 1, 1}}};
    using BusState = StrobesAnimationData::BusState;
    using P = StrobeSystem::PartId;
    auto chase4 = Animation(4, Chase);
    auto steady = Animation(1, [](int, int, int) { return Color{0, 0, 1, 1}; });
    auto steadyWide = Animation(24, [](int, int, int) { return Color{0, 0, 1, 1}; });
    // Ties a bus state to the lamp positions it takes over and their animation. Both turn signals
    // share one chase texture, and the open doors light the left side, where the door leaves are.
    data->busStateSetup = {
        {BusState::LEFT_SIGNAL, {{static_cast<int>(P::LeftTrail), chase4}}},
        {BusState::RIGHT_SIGNAL, {{static_cast<int>(P::RightTrail), chase4}}},
        {BusState::REAR_GEAR, {{static_cast<int>(P::RearMain), steadyWide}}},
        {BusState::DOORS_OPENED, {{static_cast<int>(P::LeftCenter1), steady}, {static_cast<int>(P::LeftCenter2), steady}}},
    };
    // Ownership is given up here, so all fields must be set before this line.
    StrobesAnimationData::RegisterResource(std::move(data));
}
