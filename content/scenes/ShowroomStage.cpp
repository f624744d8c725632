/*
 * Hangs the menu camera on a rig whose origin is the point it looks at, so that the camera can be
 * moved around that point. The camera object is parented and placed before it is aimed, and the
 * pan component gets its references once camera and target exist. A second camera rides on the
 * first for one layer of effects. The floor belongs to the preview, while the rig and the light
 * are created without a parent.
 */
#include "content/scenes/ShowroomStage.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/bus/ShowroomCameras.hpp"

namespace {
/// The camera's rig stands this high over the floor; the drag moves the camera between the pan's tilt
/// limits around it.
constexpr float kRigHeight = 1.5f;
// Relative to the rig: the camera is 1.5 + 1 = 2.5 above the floor level and about 11.7 from the
// point it looks at.
constexpr engine::Vector3 kCameraLocal{-4.0f, 1.0f, -11.0f};

void Floor(engine::Transform& parent) {
    engine::GameObject* floor = engine::GameObject::Create("ShowroomFloor", &parent);
    floor->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cylinder(9.0f, 0.2f, 48);
    // Lowered by half its thickness of 0.2, so that the floor's top is at the preview's own height
    // 0.
    floor->transform().SetLocalPosition({0.0f, -0.1f, 0.0f});
    auto material = engine::Material::FromShaderName("Standard");
    material->name = "ShowroomFloor";
    material->SetColor("_Color", {0.55f, 0.56f, 0.60f, 1.0f});
    floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}
}  // namespace

void ShowroomStage::Build(engine::GameObject& showroom, engine::GameObject& preview) {
    engine::GameObject* rig = engine::GameObject::Create(kRigName);
    rig->transform().SetPosition({0.0f, kRigHeight, 0.0f});
    showroom.transform().SetParent(&rig->transform(), false);
    showroom.transform().SetLocalPosition(kCameraLocal);
    showroom.SetTag("MainCamera");
    auto* camera = showroom.AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.18f, 0.20f, 0.24f, 1.0f};
    camera->fieldOfView = 40.0f;
    camera->farClipPlane = 200.0f;
    engine::GameObject* lookAt = engine::GameObject::Create("ShowroomLookAt", &rig->transform());
    // Must follow the placement above, since the direction is worked out from the camera's current
    // position.
    showroom.transform().LookAt(lookAt->transform());
    // Without a pan component the stage is still built, but the drag has nothing to act through.
    if (auto* pan = showroom.GetComponent<CameraPanRotation>()) {
        pan->cam = engine::Ref<engine::Camera>(camera);
        pan->lookAt = engine::Ref<engine::Transform>(&lookAt->transform());
        pan->rotatingObject = engine::Ref<engine::GameObject>(&preview);
    }
    engine::GameObject* effects = engine::GameObject::Create(kEffectsCameraName, &showroom.transform());
    auto* effectsCamera = effects->AddComponent<engine::Camera>();
    effectsCamera->depth = 1.0f;
    // Clears depth only, so the main camera's picture stays visible behind the effects.
    effectsCamera->clearFlags = engine::CameraClearFlags::Depth;
    // Only bit 1 is set, so this camera draws layer 1 and nothing else.
    effectsCamera->cullingMask = 1 << 1;
    effects->AddComponent<TransparentFXCamera>();
    // As a child of the preview, the floor turns together with the bus.
    Floor(preview.transform());
    engine::GameObject* light = engine::GameObject::Create("ShowroomLight");
    light->transform().SetRotation(engine::Quaternion::Euler(40.0f, 20.0f, 0.0f));
    light->AddComponent<engine::Light>();
}
