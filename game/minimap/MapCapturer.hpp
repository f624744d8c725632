// The map-tile capture tool: photographs a tile from above and writes its picture and its atlas.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "game/minimap/MinimapData.hpp"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

/// Sits on an orthographic camera that looks straight down with the top of its picture towards +z and
/// draws into a render texture. `Capture` writes `<folder>/<name>.png` (what the camera sees) and
/// `<folder>/<name>.txt` (the atlas: the world corners of that picture and the signs in the scene).
class MapCapturer : public engine::Behaviour {
public:
    struct CornerData {
        std::string ID;
        /// World (x, z) of each corner of the picture; y carries the world z.
        engine::Vector2 TopLeft;
        engine::Vector2 BottomLeft;
        engine::Vector2 TopRight;
        engine::Vector2 BottomRight;

        template <class V>
        void Reflect(V& v) {
            v("ID", ID);
            v("TopLeft", TopLeft);
            v("BottomLeft", BottomLeft);
            v("TopRight", TopRight);
            v("BottomRight", BottomRight);
        }
    };
    struct SignInstanceModel {
        std::string Tag;
        /// World (x, z) of the sign object.
        engine::Vector2 Position;

        template <class V>
        void Reflect(V& v) {
            v("Tag", Tag);
            v("Position", Position);
        }
    };
    struct MinimapAtlas {
        CornerData Corner;
        std::vector<SignInstanceModel> Signs;

        template <class V>
        void Reflect(V& v) {
            v("Corner", Corner);
            v("Signs", Signs);
        }
    };

    /// World coordinates an atlas may carry: a tile far larger than any track is damage, not a map.
    static constexpr float kLargestCoordinate = 1.0e6f;
    /// The narrowest tile an atlas may describe, in metres.
    static constexpr float kSmallestSide = 0.01f;

    engine::Ref<engine::Camera> _CaptureCam;
    std::shared_ptr<engine::RenderTexture> _RenderTexture;
    std::function<void()> OnStart;
    std::function<void(float)> OnProgress;
    std::function<void()> OnFinish;
    std::string TargetPath;
    std::string FileName;
    std::vector<SignModel> _SignData;
    std::vector<SignInstanceModel> signInstancesData;

    /// Writes the atlas, then the picture, reporting progress 10, 30, 50 and finish; 1000 when a write
    /// failed (a failed atlas leaves the picture unwritten). `fileName` must be a plain file name.
    void Capture(const std::string& targetPath, const std::string& fileName);
    /// Lists the scene objects carrying each sign model's tag, with their world (x, z).
    void ProcessSigns();
    bool SaveJSONFile(const std::string& targetPath, const std::string& fileName);
    bool SaveImageFile(const std::string& targetPath, const std::string& fileName, const engine::Texture2D& texture);
    void Progress(float value);
    /// The capture camera's target texture, looked up on first use.
    std::shared_ptr<engine::RenderTexture> GetRenderTexture();

    /// The corners of what a straight-down camera sees, from its position, orthographic size and aspect.
    static CornerData Corners(const engine::Camera& camera, const std::string& id);
    /// The atlas in a text, or none with `why` set: not JSON, a field missing or of the wrong type, a
    /// coordinate beyond kLargestCoordinate or a tile narrower or lower than kSmallestSide.
    static std::optional<MinimapAtlas> ParseAtlas(std::string_view text, std::string& why);

private:
    /// What the camera draws, read back into a new texture of the target's size.
    std::unique_ptr<engine::Texture2D> ReadTarget();
};
