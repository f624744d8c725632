/*
 * Adds a scene to the scene manager and, when that scene is built, makes its objects in code.
 * Register hands over the name and the address of Build, so no object is created until the manager
 * calls it. Build makes the camera rig before the driver, because the driver's activity is given a
 * pointer to the rig's controller.
 */
#include "content/scenes/WalkingDriverScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/route/DriverActivity.hpp"
#include "game/route/DriverActivityCameraController.hpp"

void WalkingDriverScene::Register() { engine::SceneManager::RegisterScene(kSceneName, &WalkingDriverScene::Build); }

void WalkingDriverScene::Build(engine::Scene&) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();

    engine::GameObject* floor = engine::GameObject::Create("Floor");
    // The box is 1 m thick, so lowering its centre by 0.5 puts the walking surface at y = 0.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});

    engine::GameObject* objective = engine::GameObject::Create("Objective");
    objective->transform().SetPosition({0.0f, 0.0f, 6.0f});
    auto* post = objective->AddComponent<engine::BoxCollider>();
    post->SetSize({1.0f, 2.0f, 1.0f});
    post->SetCenter({0.0f, 1.0f, 0.0f});

    engine::GameObject* rig = engine::GameObject::Create("DriverCameraRig");
    auto* controller = rig->AddComponent<DriverActivityCameraController>();
    controller->CameraPosition = engine::GameObject::Create("CameraPosition");
    controller->inner_CameraPosition = engine::GameObject::Create("InnerCameraPosition", &controller->CameraPosition->transform());
    controller->inner_CameraPosition->transform().SetLocalPosition({0.0f, 2.0f, -4.0f});

    engine::GameObject* driver = engine::GameObject::Create("Driver");
    auto* capsule = driver->AddComponent<engine::CapsuleCollider>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    // Half the height of 1.8, so the capsule's bottom rests at y = 0, on top of the floor.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    auto* body = driver->AddComponent<engine::Rigidbody>();
    // Neither gravity nor contacts move a kinematic body, so the walking has to come from code.
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    auto* activity = driver->AddComponent<DriverActivity>();
    activity->speed = kWalkSpeed;
    activity->DriverAnimator = driver->AddComponent<engine::Animator>();
    activity->driverCameraController = controller;
}
