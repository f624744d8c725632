/*
 * Captures a map tile as a picture with an atlas text, and reads such an atlas back. Capture
 * gathers the signs and reads the render target first, then writes the atlas and, only if that
 * worked, the picture; the steps share the camera, texture and sign list through members, so their
 * order matters. ParseAtlas goes the other way through small readers that stop at the first bad
 * field and pass the reason up in `why`.
 */
#include "game/minimap/MapCapturer.hpp"

#include <cmath>
#include <fstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/serialization/Json.hpp"

namespace {
using Json = engine::json_detail::Json;

/// Writes bytes to a file; empty on success, else why not.
std::string WriteFile(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Closed before the test because buffered bytes may be written out only now; a full disk could
    // otherwise go unreported.
    file.close();
    if (!file) return "cannot write " + path;
    return {};
}

/// A file name that stays in its folder: no separators, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    // A zero byte is refused as well, since it would end the path early when the system opens the
    // file.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ReadCoordinate(const Json& object, const char* key, float& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    // Checked as a double, before narrowing to float, so huge values are refused and not turned
    // into infinity. The limit itself passes: 1000000 is accepted, 1000001 is not. On failure
    // `out` keeps its value.
    if (!std::isfinite(value) || std::fabs(value) > MapCapturer::kLargestCoordinate) return false;
    out = static_cast<float>(value);
    return true;
}

/// A {"x", "y"} point of an atlas; false names the key in `why`.
bool ReadPoint(const Json& parent, const char* key, engine::Vector2& out, std::string& why) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_object() || !ReadCoordinate(*it, "x", out.x) || !ReadCoordinate(*it, "y", out.y)) {
        why = std::string("\"") + key + "\" is missing, not a point or beyond the world";
        return false;
    }
    return true;
}

bool ReadCorner(const Json& document, MapCapturer::CornerData& corner, std::string& why) {
    const auto it = document.find("Corner");
    if (it == document.end() || !it->is_object()) {
        why = "\"Corner\" is missing or not an object";
        return false;
    }
    const auto id = it->find("ID");
    if (id == it->end() || !id->is_string()) {
        why = "\"ID\" is missing or not a text";
        return false;
    }
    corner.ID = id->get<std::string>();
    return ReadPoint(*it, "TopLeft", corner.TopLeft, why) && ReadPoint(*it, "BottomLeft", corner.BottomLeft, why) &&
           ReadPoint(*it, "TopRight", corner.TopRight, why) && ReadPoint(*it, "BottomRight", corner.BottomRight, why);
}

bool ReadSigns(const Json& document, std::vector<MapCapturer::SignInstanceModel>& signs, std::string& why) {
    const auto it = document.find("Signs");
    if (it == document.end() || !it->is_array()) {
        why = "\"Signs\" is missing or not a list";
        return false;
    }
    for (const Json& item : *it) {
        MapCapturer::SignInstanceModel sign;
        const auto tag = item.is_object() ? item.find("Tag") : item.end();
        if (!item.is_object() || tag == item.end() || !tag->is_string()) {
            why = "a sign has no \"Tag\" text";
            return false;
        }
        sign.Tag = tag->get<std::string>();
        if (!ReadPoint(item, "Position", sign.Position, why)) return false;
        // Signs read before a bad one stay in the list, so a caller must drop it on false, as
        // ParseAtlas does with the whole atlas.
        signs.push_back(std::move(sign));
    }
    return true;
}
}  // namespace

void MapCapturer::Capture(const std::string& targetPath, const std::string& fileName) {
    _SignData = MinimapData::LoadSigns();
    if (OnStart) OnStart();
    // The camera has to be fetched before the texture, which is taken from its target.
    _CaptureCam = GetComponent<engine::Camera>();
    _RenderTexture = GetRenderTexture();
    ProcessSigns();
    Progress(10);
    // Read before the name is checked; with no picture neither file is written and the run ends
    // with 1000. If only the picture fails to save, the atlas already on disk stays there.
    const std::unique_ptr<engine::Texture2D> picture = ReadTarget();
    Progress(30);
    if (!IsPlainFileName(fileName)) {
        engine::Log::Error("Map capture: \"" + fileName + "\" is not a file name; nothing written");
    } else if (picture != nullptr && SaveJSONFile(targetPath, fileName)) {
        Progress(50);
        if (SaveImageFile(targetPath, fileName, *picture)) {
            if (OnFinish) OnFinish();
            return;
        }
    }
    Progress(1000);
}

void MapCapturer::ProcessSigns() {
    // Cleared first so that a second capture does not add to the signs of the one before.
    signInstancesData.clear();
    for (const SignModel& sign : _SignData) {
        // Objects carry any tag here, so the one tag no scene can define is the empty one.
        if (sign.Tag.empty()) {
            engine::Log::Error("MapCapturer.ProcessSigns: a sign model has no tag");
            engine::Log::Error("error find object with tag: " + sign.Tag);
            continue;
        }
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(sign.Tag)) {
            const engine::Vector3 at = object->transform().position();
            signInstancesData.push_back({sign.Tag, {at.x, at.z}});
        }
    }
}

// The orthographic size is half the picture's height, and times the aspect it gives half the
// width. A camera at x 100, z 200 with size 50 and aspect 2 has h 50 and w 100, so TopLeft is (0,
// 250) and BottomRight (200, 150). The camera's own turn is not considered, so it must have +z at
// the top.
MapCapturer::CornerData MapCapturer::Corners(const engine::Camera& camera, const std::string& id) {
    const float h = camera.orthographicSize;
    const float w = h * camera.aspect();
    const engine::Vector3 p = camera.transform().position();
    CornerData corner;
    corner.ID = id;
    corner.TopLeft = {p.x - w, p.z + h};
    corner.BottomLeft = {p.x - w, p.z - h};
    corner.TopRight = {p.x + w, p.z + h};
    corner.BottomRight = {p.x + w, p.z - h};
    return corner;
}

bool MapCapturer::SaveJSONFile(const std::string& targetPath, const std::string& fileName) {
    if (!_CaptureCam) {
        engine::Log::Error("Map capture: no camera on \"" + gameObject().name() + "\"");
        return false;
    }
    // The signs come from the last ProcessSigns run, and the file name doubles as the tile's ID.
    MinimapAtlas atlas{Corners(*_CaptureCam, fileName), signInstancesData};
    const std::string text = engine::JsonUtility::ToJson(atlas);
    const std::string why = WriteFile(targetPath + "/" + fileName + ".txt", text.data(), text.size());
    if (!why.empty()) engine::Log::Error("Map capture: " + why);
    return why.empty();
}

bool MapCapturer::SaveImageFile(const std::string& targetPath, const std::string& fileName,
                                const engine::Texture2D& texture) {
    const std::string path = targetPath + "/" + fileName + ".png";
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    // An empty encoding is caught before the file is opened, so an existing picture is not cut to
    // nothing.
    std::string why = png.empty() ? "the picture could not be encoded" : WriteFile(path, png.data(), png.size());
    if (!why.empty()) {
        engine::Log::Error("Map capture: " + why);
        return false;
    }
    engine::Log::Info("captured to " + path);
    return true;
}

void MapCapturer::Progress(float value) {
    if (OnProgress) OnProgress(value);
}

std::shared_ptr<engine::RenderTexture> MapCapturer::GetRenderTexture() {
    if (!_RenderTexture && _CaptureCam) _RenderTexture = _CaptureCam->targetTexture;
    return _RenderTexture;
}

std::unique_ptr<engine::Texture2D> MapCapturer::ReadTarget() {
    if (!_RenderTexture) {
        engine::Log::Error("Map capture: the camera draws into no render texture");
        return nullptr;
    }
    const int width = _RenderTexture->width(), height = _RenderTexture->height();
    auto picture = std::make_unique<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
    // ReadPixels takes from the active render texture, a setting shared with other drawing code,
    // so the former one is remembered and put back afterwards.
    const std::shared_ptr<engine::RenderTexture> before = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(_RenderTexture);
    picture->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    engine::RenderTexture::SetActive(before);
    picture->Apply();
    return picture;
}

// The corner is read before the signs, so its fault is the one reported. Width is measured along
// the bottom edge and height along the right one, both without sign: bottom corners at x 5 and
// 5.005 are 0.005 apart, under 0.01, and the tile is refused.
std::optional<MapCapturer::MinimapAtlas> MapCapturer::ParseAtlas(std::string_view text, std::string& why) {
    const std::optional<Json> document = engine::json_detail::Parse(text);
    if (!document || !document->is_object()) {
        why = "the atlas is not a JSON object";
        return std::nullopt;
    }
    MinimapAtlas atlas;
    if (!ReadCorner(*document, atlas.Corner, why) || !ReadSigns(*document, atlas.Signs, why)) return std::nullopt;
    const CornerData& c = atlas.Corner;
    // Positions are divided by the tile's width and height: a sliver would throw them to infinity.
    if (std::fabs(c.BottomRight.x - c.BottomLeft.x) < kSmallestSide || std::fabs(c.TopRight.y - c.BottomRight.y) < kSmallestSide) {
        why = "the tile has no width or no height";
        return std::nullopt;
    }
    return atlas;
}
