/*
 * Textures an icon and keeps its scale in proportion to the minimap camera's orthographic size, so
 * that it covers the same share of the view at any zoom. Start finds the renderer and the camera,
 * and Update rescales when the size has changed. RandomColor may come before Start, provided that
 * meshRender is set.
 */
#include "game/minimap/MinimapIcon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/GameController.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/route/RouteSceneController.hpp"

void MinimapIcon::Start() {
    // A renderer set by the code that created the icon is kept.
    if (!meshRender) meshRender = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    if (icon && meshRender && !meshRender->materials().empty()) meshRender->materials()[0]->SetMainTexture(icon);
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr ? gc->sceneController.get() : nullptr;
    MinimapController* minimap = route != nullptr ? route->minimapController.get() : nullptr;
    MinimapCamera* camera = minimap != nullptr ? minimap->minimapCamera.get() : nullptr;
    cam = engine::Ref<engine::Camera>(camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr);
    // Without a camera the icon keeps its scale, as Update then does nothing either.
    if (cam) Scale();
}

void MinimapIcon::Update() {
    if (cam && cam->orthographicSize != prevCamSize) Scale();
}

void MinimapIcon::Scale() {
    // A camera size of 100 gives 27 at the default factor.
    const float size = cam->orthographicSize * multiplierFactor;
    transform().SetLocalScale({size, size, size});
    prevCamSize = cam->orthographicSize;
}

void MinimapIcon::RandomColor() {
    if (!meshRender || meshRender->materials().empty()) return;
    meshRender->materials()[0]->SetColor({engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                                          engine::Random::Range(0.0f, 1.0f), 1.0f});
}
