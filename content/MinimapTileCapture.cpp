#include "content/MinimapTileCapture.hpp"

#include <algorithm>

#include "content/scenes/DriveRoad.hpp"
#include "content/scenes/SceneDressing.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

/// Puts the camera straight above the middle of the track's area and its gates (a city's terminal lies
/// on the gameplay road, away from the track's own road), top of the picture towards +z, wide enough to
/// show all of them and the margin.
void Frame(engine::Camera& camera, const RouteSceneData& data) {
    engine::Vector3 lo = data.areaMin, hi = data.areaMax;
    for (const auto& gate : data.gates) {
        if (!gate || !gate->portal) continue;
        const engine::Vector3 at = gate->portal->transform().position();
        lo = {std::min(lo.x, at.x), lo.y, std::min(lo.z, at.z)};
        hi = {std::max(hi.x, at.x), hi.y, std::max(hi.z, at.z)};
    }
    const float halfX = (hi.x - lo.x) * 0.5f + MinimapTileCapture::kMargin;
    const float halfZ = (hi.z - lo.z) * 0.5f + MinimapTileCapture::kMargin;
    camera.orthographic = true;
    camera.orthographicSize = std::max(halfZ, halfX / camera.aspect());
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = MinimapTileCapture::kCameraHeight * 2.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.transform().SetPositionAndRotation(
        {(lo.x + hi.x) * 0.5f, MinimapTileCapture::kCameraHeight, (lo.z + hi.z) * 0.5f},
        engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}
}  // namespace

bool MinimapTileCapture::IsTrack(const std::string& track) {
    const auto& tracks = TrackScenes::Tracks();
    return std::any_of(tracks.begin(), tracks.end(), [&track](const auto& t) { return t.name == track; });
}

std::string MinimapTileCapture::TrackNames() {
    std::string names;
    for (const auto& t : TrackScenes::Tracks()) names += (names.empty() ? "" : ", ") + t.name;
    return names;
}

MinimapTileCapture::Result MinimapTileCapture::Capture(const std::string& track, const std::filesystem::path& folder,
                                                       int width, int height) {
    Result result;
    if (!IsTrack(track)) {
        result.why = "unknown track \"" + track + "\"";
        return result;
    }
    engine::SceneManager::LoadScene(track);
    engine::Engine::Current().Frame(kFrame);
    // The bus drives a track beside the gameplay scene's road (a city's terminal is on it): the tile
    // shows both, as the drive does.
    DriveRoad::Build();
    SceneDressing::Dress(*engine::GameObject::Find(DriveRoad::kRootName));
    auto* data = engine::FindObjectOfType<RouteSceneData>();
    if (data == nullptr) {
        result.why = "the track \"" + track + "\" has no scene data";
        return result;
    }
    engine::GameObject* eye = engine::GameObject::Create("MinimapCaptureCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height);
    Frame(*camera, *data);
    auto* capturer = eye->AddComponent<MapCapturer>();
    capturer->OnFinish = [&result] { result.written = true; };
    capturer->Capture(folder.string(), track);
    if (!result.written) result.why = "the capture could not write into " + folder.string() + " (see the log)";
    result.picture = folder / (track + ".png");
    result.atlas = folder / (track + ".txt");
    engine::Destroy(eye);
    return result;
}
