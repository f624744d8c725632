/*
 * Saves drawing work by switching off what the camera cannot see or is far from, and holds the
 * game in its loading state while a loading screen is up. A terrain tile is wrapped in a column of
 * spheres whose visibility a culling group reports, and the tile is drawn while at least one is
 * visible. Child objects are switched by plain distance in a routine spread over frames.
 */
#include "game/world/WorldCulling.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/streaming/StreamingLoadingScreen.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

void TerrainCullingSystem::Start() {
    terrain = GetComponent<engine::Terrain>();
    if (terrain == nullptr) {
        engine::Log::Info("TerrainCullingSystem: no terrain on game object " + gameObject().name());
        return;
    }
    const engine::Vector3 size = terrain->size;
    // Three quarters of the longer side reaches past the corners: a 100 by 100 tile has a half
    // diagonal of 70.7 and gets a radius of 75.
    sphereSize = 0.75f * std::max(size.x, size.z);
    offsetVector = {size.x * 0.5f, 0.0f, size.z * 0.5f};
    offsetVectorUp = {0.0f, sphereSize * 0.5f, 0.0f};
    const float quotient = size.y / sphereSize;
    // Spheres stand half a radius apart, hence two per radius of height. A 100 by 100 tile 300
    // high gives 300 / 75 = 4, so 8 spheres from 0 up to 262.5. A tile without width makes the
    // quotient infinite or not a number, which must not be cast to int.
    heightSphereNumber = std::isfinite(quotient) ? 2 * static_cast<int>(quotient) : 0;
    // A tile lower than a sphere still needs one, or nothing would ever report it in view.
    if (std::isfinite(quotient)) heightSphereNumber = std::max(heightSphereNumber, 1);
    heightSphereNumber = std::min(heightSphereNumber, kMaxSpheres);
    mainCamera = engine::Camera::main();
    group = std::make_unique<engine::CullingGroup>();
    group->targetCamera = engine::Ref<engine::Camera>(mainCamera.get());
    PlaceSpheres();
    group->SetBoundingSpheres(&spheres);
    group->SetBoundingSphereCount(heightSphereNumber);
    group->onStateChanged = [this](const engine::CullingGroupEvent& e) { StateChangedMethod(e); };
    group->SetBoundingDistances({renderingDistance});
    if (mainCamera != nullptr) group->SetDistanceReferencePoint(&mainCamera->transform());
    // The group reports changes only, so a tile that starts out of view might never get an event.
    // This one check switches it off.
    Invoke([this] { CheckVisibility(); }, 0.1f);
}

void TerrainCullingSystem::PlaceSpheres() {
    const engine::Vector3 base = transform().position() + offsetVector;
    for (int i = 0; i < heightSphereNumber; ++i) {
        spheres[static_cast<std::size_t>(i)] = {base + offsetVectorUp * static_cast<float>(i), sphereSize};
    }
}

void TerrainCullingSystem::Update() {
    // OnDisable disposes of the group, after which there is nothing left to update.
    if (group == nullptr || group->disposed()) return;
    PlaceSpheres();
    engine::Camera* camera = engine::Camera::main();
    if (camera != mainCamera.get()) {
        // The group keeps the first camera for its view; only the distance follows the new one.
        mainCamera = camera;
        group->SetDistanceReferencePoint(camera != nullptr ? &camera->transform() : nullptr);
    }
    group->Update();
}

bool TerrainCullingSystem::AnyVisible() const {
    for (int i = 0; i < heightSphereNumber; ++i) {
        if (group->IsVisible(i)) return true;
    }
    return false;
}

void TerrainCullingSystem::CheckVisibility() {
    // Only ever switches off; switching on again is left to StateChangedMethod.
    if (group == nullptr || terrain == nullptr || AnyVisible()) return;
    terrain->drawHeightmap = false;
    if (disableTrees) terrain->drawTreesAndFoliage = false;
}

void TerrainCullingSystem::StateChangedMethod(const engine::CullingGroupEvent&) {
    if (terrain == nullptr || group == nullptr) return;
    // The event concerns a single sphere, so the whole column is asked: one leaving the view must
    // not hide a tile that another still shows.
    const bool visible = AnyVisible();
    terrain->drawHeightmap = visible;
    if (disableTrees) terrain->drawTreesAndFoliage = visible;
}

void TerrainCullingSystem::OnDisable() {
    if (group != nullptr) group->Dispose();
}

void CullChildren::Start() {
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Transform* child = transform().GetChild(i);
        // The position is taken once, so a child that moves later is still judged by where it
        // started.
        children.push_back({&child->gameObject(), child->position()});
    }
    StartRoutine(Cull());
}

engine::Routine CullChildren::Cull() {
    for (;;) {
        // Worked out anew on each pass, so a changed cullDistance takes effect at the next one.
        cullDistanceSQR = cullDistance * cullDistance;
        for (Child& child : children) {
            // Spreads a long list over several frames. The counter is a member and carries over
            // from one pass to the next.
            if (counter_ >= kPerFrame) {
                counter_ = 0;
                co_await engine::NextFrame{};
            } else {
                ++counter_;
            }
            // Looked up after the possible wait, since the main camera may have changed by then.
            engine::Camera* camera = engine::Camera::main();
            if (child.go == nullptr || camera == nullptr) continue;
            const engine::Vector3 d = child.pos - camera->transform().position();
            // Comparing squares saves the root. With a distance of 50 the limit is 2500, and a
            // child 30 and 40 units away on two axes reaches exactly that and is switched off.
            child.go->SetActive(engine::Vector3::Dot(d, d) < cullDistanceSQR);
        }
        // Without this wait an empty child list would loop for ever within one frame.
        co_await engine::NextFrame{};
    }
}

void ZORVEKLoadingStreamer::OnEnable() {
    _onDone = GetComponent<engine::StreamingLoadingScreen>();
    if (GameController* gc = GameController::Instance()) gc->SetGameState(GameState::ON_LOADING);
    // Sound stays paused for as long as this object is enabled; OnDisable lets it run again.
    engine::AudioListener::SetPause(true);
}

void ZORVEKLoadingStreamer::RemoveLoadingListener() {
    // Empties the whole listener list, including listeners that others have added.
    if (_onDone != nullptr) _onDone->onDone.Clear();
}

void ZORVEKLoadingStreamer::OnDisable() {
    RemoveLoadingListener();
    engine::AudioListener::SetPause(false);
}
