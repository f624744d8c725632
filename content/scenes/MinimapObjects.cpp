/*
 * Sets up a map view apart from the main picture: a camera looking straight down draws one layer
 * into a texture, and lines and a player block are placed on that layer. Build creates the camera
 * first, then the line drawing with its template and two path lines, and the controller last,
 * since it takes references to both. The player icon is registered as a template before the
 * controller loads it by the same name. Heights decide what covers what: roads lowest, then the
 * default path, the guidance path and the icon.
 */
#include "content/scenes/MinimapObjects.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/minimap/MinimapIcon.hpp"
#include "game/minimap/MinimapMesh.hpp"

namespace {
// The texture is square, so the view covers the same distance in both directions.
constexpr int kTextureSize = 256;
constexpr float kViewSize = 90.0f;

/// A line of the drawing. `lift` metres above the roads (in the line's own space) keeps a path on top of
/// the road lines it runs along.
engine::LineRenderer& Line(const char* name, engine::Transform& parent, float width, float lift = 0.0f) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(MinimapObjects::kLayer);
    object->transform().SetLocalPosition({0.0f, lift, 0.0f});
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = width;
    // Points in world space ignore the object's own position, so a lifted line has to use local
    // space for the lift to count. Its local x and z match the world's as long as the Minimap root
    // is not moved or turned.
    line->useWorldSpace = lift == 0.0f;
    return *line;
}

void BuildPlayerIcon(engine::GameObject& root) {
    root.SetLayer(MinimapObjects::kLayer);
    // Five units up, clear of the highest path line, whose lift is 1.
    root.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    // A flat block, longer than wide, so that the bus's heading shows.
    root.AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({0.5f, 0.1f, 0.8f});
    // An unlit shader keeps the green the same whatever the light in the scene.
    auto material = engine::Material::FromShaderName("Unlit/Color");
    material->name = "MinimapPlayerIcon";
    material->SetColor("_Color", {0.1f, 0.9f, 0.2f, 1.0f});
    root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    root.AddComponent<MinimapIcon>();
}
}  // namespace

MinimapController& MinimapObjects::Build() {
    // Must come before the LoadTemplate call at the end, which asks for this name.
    engine::Resources::RegisterTemplate(kPlayerIconTemplate, &BuildPlayerIcon);
    engine::GameObject* root = engine::GameObject::Create("Minimap");
    engine::GameObject* cameraObject = engine::GameObject::Create("MinimapCamera", &root->transform());
    // A quarter turn about the x axis points the camera straight down.
    cameraObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* lens = cameraObject->AddComponent<engine::Camera>();
    lens->orthographic = true;
    lens->orthographicSize = kViewSize;
    // Layer 13 gives the mask 8192, the one bit that kOtherLayers leaves out.
    lens->cullingMask = 1 << kLayer;
    lens->depth = -10.0f;
    lens->clearFlags = engine::CameraClearFlags::SolidColor;
    lens->backgroundColor = {0.1f, 0.12f, 0.1f, 1.0f};
    lens->targetTexture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize);
    auto* camera = cameraObject->AddComponent<MinimapCamera>();

    auto* mesh = root->AddComponent<MinimapMesh>();
    engine::LineRenderer& road = Line("RoadLineTemplate", root->transform(), 6.0f);
    // The template is switched off so that it does not show as a road itself.
    road.gameObject().SetActive(false);
    mesh->template_ = engine::Ref<engine::GameObject>(&road.gameObject());
    engine::GameObject* container = engine::GameObject::Create("Roads", &root->transform());
    mesh->roadContainer = engine::Ref<engine::GameObject>(container);
    // Widths shrink as lifts grow: roads 6 at height 0, this path 4 at 0.5, guidance 3 at 1. Where
    // they overlap, the edges of the lower line still show beside the upper one.
    mesh->startPath = engine::Ref<engine::LineRenderer>(&Line("DefaultPath", root->transform(), 4.0f, 0.5f));
    mesh->highlighter = engine::Ref<engine::LineRenderer>(&Line("GuidancePath", root->transform(), 3.0f, 1.0f));
    mesh->gpsPath = {1.0f, 0.25f, 0.2f, 1.0f};
    mesh->defaultPath = {1.0f, 0.85f, 0.2f, 1.0f};

    auto* controller = root->AddComponent<MinimapController>();
    controller->objectName = kLaneObject;
    controller->meshCreator = engine::Ref<MinimapMesh>(mesh);
    controller->minimapCamera = engine::Ref<MinimapCamera>(camera);
    controller->playerIconTemplate = engine::Resources::LoadTemplate(kPlayerIconTemplate);
    return *controller;
}
