/*
 * Sets the camera distances of a bus, gives the double-decker a view point on its upper deck, and
 * builds the cinematic camera's shots as a template of their own. Build works on a bus that is
 * being assembled, while the shots hang under whatever root the registered template is given, and
 * the two share no state. Each shot is an empty object placed relative to its parent, plus the
 * timing, distance and speed stored beside it.
 */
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

// Every shot object has the same name, "Shot", so shots are told apart by their place in the lists
// and their view kind. The object starts unrotated; a shot that must face elsewhere is turned
// afterwards.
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

// A new double-decker has to be added here, or it gets no deck view point.
bool BusViewPoints::HasUpperDeck(const std::string& busId) { return busId == "JB-002"; }

void BusViewPoints::Build(engine::GameObject& root, const std::string& busId) {
    auto* view = root.GetComponent<engine::VehicleViewConfig>();
    // Reuses the component the chassis made, which already holds the driver's view point; a second
    // one would split the settings between two objects.
    if (view == nullptr) view = root.AddComponent<engine::VehicleViewConfig>();
    view->viewDistance = 14.0f;
    view->viewHeight = 4.5f;
    view->viewDamping = 3.0f;
    view->viewMinDistance = 8.0f;
    view->viewMinHeight = 5.0f;
    const bool deck = HasUpperDeck(busId);
    if (deck) {
        // The height is 2.6 + 1.5 = 4.1 m, and 4.9 m forward is just behind the front of the 11 m
        // body, which ends at 5.5.
        view->deckViewPoint = engine::Ref<engine::Transform>(
            &Point("DeckViewPoint", root.transform(), {0.0f, 2.6f + kDeckHeight, 4.9f})->transform());
    }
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
    // Index 2 is the drop-down shot in the list above; reordering that list would hang these
    // points under another shot.
    engine::Transform& drop = *holder->ListCinematicPositions[2]->transform;
    // The shot lies at height 0, so the drop runs from 14 m to 2 m. The turn of 180 degrees faces
    // back toward the bus, and the top point also tilts down by 30.
    Point("DropTop", drop, {0.0f, 14.0f, 0.0f}, {30.0f, 180.0f, 0.0f});
    Point("DropBottom", drop, {0.0f, 2.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
    holder->ListUncategorizedCinematicPositions = {
        Shot(at, CinematicCameraView::FLY_CAM, {0.0f, 25.0f, -25.0f}, 0.0f, 0.0f, 1.0f),
        Shot(at, CinematicCameraView::FRONT_VIEW, {0.0f, 3.0f, 16.0f}, 0.0f, 0.0f, 1.0f),
    };
    // Index 1 is the front view, 16 m ahead of the bus; unturned, it would look away from it. The
    // fly camera behind the bus needs no turn.
    holder->ListUncategorizedCinematicPositions[1]->transform->SetLocalEulerAngles({5.0f, 180.0f, 0.0f});
}
