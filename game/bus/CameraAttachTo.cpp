/*
 * Holds the camera at a view point on the bus and turns it by a yaw that follows drags and springs
 * back afterwards. SetViewConfig chooses the view point and hangs a pivot under it, and Reset sets
 * the starting yaw. Update then moves the camera, works out localOrbitX and has Turn apply it. The
 * deck camera shares Update and Turn, differing in its view point and starting yaw.
 */
#include "game/bus/CameraAttachTo.hpp"

#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameState.hpp"

using engine::Mathf;

void CameraAttachTo::MakePivot(const char* name) {
    if (targetChild || !attachTarget) return;
    engine::GameObject* pivot = engine::GameObject::Create(name, attachTarget.get());
    // With no offset or rotation of its own, the pivot matches the view point, so the yaw set in
    // Turn is measured from the seat's direction.
    pivot->transform().SetLocalPosition(engine::Vector3::zero());
    pivot->transform().SetLocalRotation(engine::Quaternion::identity());
    targetChild = engine::Ref<engine::GameObject>(pivot);
}

void CameraAttachTo::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    if (viewConfig == nullptr) return;
    attachTarget = viewConfig->driverViewPoint;
    MakePivot("CameraAttachTo");
}

void CameraDeck::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    if (viewConfig == nullptr) return;
    attachTarget = viewConfig->deckViewPoint;
    if (viewConfig->HasDeckViewPoint()) MakePivot("CameraDeck");
}

void CameraAttachTo::Reset(engine::Transform&, engine::Transform*, engine::Vector3) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->player == nullptr || !gc->player->settings) {
        // Without a player or settings to read, the last known seat yaw is used.
        localOrbitX = driverPosPref;
        return;
    }
    Player& player = *gc->player;
    driverPosPref = localOrbitX = player.settings->busPreferences.Get(player.selectedBusID).driverHPosAdj;
}

void CameraDeck::Reset(engine::Transform&, engine::Transform*, engine::Vector3) { localOrbitX = 0.0f; }

bool CameraAttachTo::shouldBeginBack() {
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

void CameraAttachTo::Turn(engine::Transform& camera) {
    if (!targetChild) {
        // No pivot (no view point when the bus was acquired): the followed point's own orientation.
        if (attachTarget) {
            camera.SetRotation(attachTarget->rotation() * engine::Quaternion::Euler(0.0f, localOrbitX, 0.0f));
        }
        return;
    }
    targetChild->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, localOrbitX, 0.0f));
    camera.SetRotation(targetChild->transform().rotation());
}

void CameraAttachTo::Update(engine::Transform& camera, engine::Transform* target, engine::Vector3) {
    engine::Transform* followed = attachTarget ? attachTarget.get() : target;
    if (followed == nullptr) return;
    camera.SetPosition(followed->position());
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return;
    // This comes before the game state test, so a requested snap takes effect even when the game
    // is not ON_GOING. Drags and the spring wait for that state.
    if (shouldAdjustDefaultRotation) {
        localOrbitX = driverPosPref;
        Turn(camera);
        shouldAdjustDefaultRotation = false;
        isBack = false;
        deltaLocalOrbitX = localOrbitX;
    }
    if (gc->GetGameState() != GameState::ON_GOING) return;
    input = GetInputForAxis(horizontalAxis);
    if (shouldBeginBack()) {
        isBack = true;
        step = 0.0f;
        // The spring interpolates from this fixed yaw; using the current one would change the size
        // of each step.
        deltaLocalOrbitStart = deltaLocalOrbitX;
    }
    if (input == 0.0f && isBack) {
        step += resetSpeed;
        // The step counts updates, not seconds. From a yaw of 10 to a rest yaw of 0 with
        // resetSpeed 0.02, the first update gives 10 + (0 - 10) * 0.02 = 9.8. Clamp01 prevents
        // overshoot.
        const float yaw = deltaLocalOrbitStart + (driverPosPref - deltaLocalOrbitStart) * Mathf::Clamp01(step);
        localOrbitX = deltaLocalOrbitX = yaw;
        if (yaw == driverPosPref) isBack = false;
    } else {
        // Any drag cancels a spring in progress. With no input and no spring, the yaw stays as it
        // was.
        isBack = false;
        localOrbitX -= input * horizontalSpeed;
        deltaLocalOrbitX = localOrbitX;
    }
    localOrbitX = Mathf::Clamp(localOrbitX, -maxDriverTurn, maxDriverTurn);
    Turn(camera);
}
