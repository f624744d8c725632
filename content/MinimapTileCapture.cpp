#include "content/MinimapTileCapture.hpp"

#include <algorithm>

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

/// Puts the camera straight above the middle of the track's area, top of the picture towards +z, wide
/// enough to show the whole area and the margin.
void Frame(engine::Camera& camera, const RouteSceneData& data) {
    const float halfX = (data.areaMax.x - data.areaMin.x) * 0.5f + MinimapTileCapture::kMargin;
    const float halfZ = (data.areaMax.z - data.areaMin.z) * 0.5f + MinimapTileCapture::kMargin;
    camera.orthographic = true;
    camera.orthographicSize = std::max(halfZ, halfX / camera.aspect());
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = MinimapTileCapture::kCameraHeight * 2.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.transform().SetPositionAndRotation(
        {(data.areaMin.x + data.areaMax.x) * 0.5f, MinimapTileCapture::kCameraHeight,
         (data.areaMin.z + data.areaMax.z) * 0.5f},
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
