#include "content/templates/BusViewPoints.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/bus/CinematicController.hpp"

namespace {
constexpr float kDeckHeight = 1.5f;

engine::GameObject* Point(const char* name, engine::Transform& parent, engine::Vector3 local,
                          engine::Vector3 euler = engine::Vector3::zero()) {
    engine::GameObject* point = engine::GameObject::Create(name, &parent);
    point->transform().SetLocalPosition(local);
    point->transform().SetLocalEulerAngles(euler);
    return point;
}

void Piece(engine::Transform& parent, const char* name, engine::Vector3 size, engine::Vector3 local,
           const std::shared_ptr<engine::Material>& material, std::shared_ptr<engine::Mesh> mesh = nullptr) {
    engine::GameObject* piece = Point(name, parent, local);
    piece->AddComponent<engine::MeshFilter>()->sharedMesh = mesh ? std::move(mesh) : engine::Mesh::Box(size);
    piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

std::shared_ptr<engine::Material> Paint(const char* name, engine::Color colour) {
    auto material = engine::Material::FromShaderName("Standard");
    material->name = name;
    material->SetColor("_Color", colour);
    return material;
}

/// A stand-in body until the bus model is built: the lower body, a roof on pillars with open windows
/// (so the driver-seat view looks out), and the wheels. Boxes only, no colliders.
void PlaceholderBody(engine::GameObject& root, bool upperDeck) {
    engine::GameObject* body = Point(BusViewPoints::kPlaceholderBodyName, root.transform(), engine::Vector3::zero());
    engine::Transform& at = body->transform();
    const auto paint = Paint("PlaceholderLivery", {0.80f, 0.12f, 0.10f, 1.0f});
    const auto dark = Paint("PlaceholderTrim", {0.12f, 0.12f, 0.14f, 1.0f});
    const auto roof = Paint("PlaceholderRoof", {0.92f, 0.92f, 0.90f, 1.0f});
    const float top = upperDeck ? 3.2f + kDeckHeight : 3.2f;
    Piece(at, "LowerBody", {2.5f, 1.2f, 11.0f}, {0.0f, 1.4f, 0.0f}, paint);
    Piece(at, "Roof", {2.5f, 0.25f, 11.0f}, {0.0f, top, 0.0f}, roof);
    if (upperDeck) Piece(at, "DeckBand", {2.52f, 0.5f, 11.0f}, {0.0f, 3.2f, 0.0f}, paint);
    const float pillarHeight = top - 2.0f;
    // No pillars at the very front: the windscreen stays open for the driver-seat view.
    for (float z = -5.4f; z <= 3.0f; z += 2.7f) {
        for (float x : {-1.2f, 1.2f}) {
            Piece(at, "Pillar", {0.12f, pillarHeight, 0.3f}, {x, 2.0f + pillarHeight * 0.5f, z}, dark);
        }
    }
    Piece(at, "RearWall", {2.5f, pillarHeight, 0.12f}, {0.0f, 2.0f + pillarHeight * 0.5f, -5.45f}, paint);
    for (engine::Vector3 hub : {engine::Vector3{-1.05f, 0.55f, 3.5f}, engine::Vector3{1.05f, 0.55f, 3.5f},
                                engine::Vector3{-1.05f, 0.55f, -3.5f}, engine::Vector3{1.05f, 0.55f, -3.5f}}) {
        engine::GameObject* wheel = Point("PlaceholderWheel", at, hub, {0.0f, 0.0f, 90.0f});
        wheel->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cylinder(0.55f, 0.4f, 16);
        wheel->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(dark);
    }
}

std::shared_ptr<CinematicPosition> Shot(engine::Transform& parent, CinematicCameraView kind, engine::Vector3 local,
                                        float timer, float distance, float speed) {
    auto shot = std::make_shared<CinematicPosition>();
    shot->transform = engine::Ref<engine::Transform>(&Point("Shot", parent, local)->transform());
    shot->CamView = kind;
    shot->Timer = timer;
    shot->Distance = distance;
    shot->Speed = speed;
    return shot;
}
}  // namespace

void BusViewPoints::Register() {
    engine::Resources::RegisterTemplate(kCinematicTemplate, &BusViewPoints::BuildCinematicPlaceholder);
}

bool BusViewPoints::HasUpperDeck(const std::string& busId) { return busId == "JB-002"; }

void BusViewPoints::Build(engine::GameObject& root, const std::string& busId) {
    auto* view = root.GetComponent<engine::VehicleViewConfig>();
    if (view == nullptr) view = root.AddComponent<engine::VehicleViewConfig>();
    view->viewDistance = 14.0f;
    view->viewHeight = 4.5f;
    view->viewDamping = 3.0f;
    view->viewMinDistance = 8.0f;
    view->viewMinHeight = 5.0f;
    const bool deck = HasUpperDeck(busId);
    if (deck) {
        view->deckViewPoint = engine::Ref<engine::Transform>(
            &Point("DeckViewPoint", root.transform(), {0.0f, 2.6f + kDeckHeight, 4.9f})->transform());
    }
    if (root.GetComponentInChildren<engine::MeshRenderer>(true) == nullptr) PlaceholderBody(root, deck);
}

void BusViewPoints::BuildCinematicPlaceholder(engine::GameObject& root) {
    auto* holder = root.AddComponent<CinematicCameraPlaceholder>();
    engine::Transform& at = root.transform();
    // Road-side points ahead of the bus: the camera waits there and watches the bus go by.
    holder->ListCinematicPositions = {
        Shot(at, CinematicCameraView::POS_01, {7.0f, 2.5f, 30.0f}, 4.0f, 45.0f, 2.5f),
        Shot(at, CinematicCameraView::POS_02, {-8.0f, 5.0f, 35.0f}, 4.0f, 50.0f, 2.0f),
        Shot(at, CinematicCameraView::DROPDOWN_01, {6.0f, 0.0f, 28.0f}, 5.0f, 40.0f, 2.0f),
        Shot(at, CinematicCameraView::POS_03, {9.0f, 12.0f, 10.0f}, 3.0f, 35.0f, 3.0f),
    };
    engine::Transform& drop = *holder->ListCinematicPositions[2]->transform;
    Point("DropTop", drop, {0.0f, 14.0f, 0.0f}, {30.0f, 180.0f, 0.0f});
    Point("DropBottom", drop, {0.0f, 2.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
    holder->ListUncategorizedCinematicPositions = {
        Shot(at, CinematicCameraView::FLY_CAM, {0.0f, 25.0f, -25.0f}, 0.0f, 0.0f, 1.0f),
        Shot(at, CinematicCameraView::FRONT_VIEW, {0.0f, 3.0f, 16.0f}, 0.0f, 0.0f, 1.0f),
    };
    holder->ListUncategorizedCinematicPositions[1]->transform->SetLocalEulerAngles({5.0f, 180.0f, 0.0f});
}
