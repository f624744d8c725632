// What a camera hands down to be drawn: one frame's lights and draw list, and the backends that draw it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Matrix4x4.hpp"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;

enum class LightType { Directional, Point, Spot };

struct DrawLight {
    LightType type = LightType::Directional;
    Vector3 position;
    /// The way the light shines (its forward).
    Vector3 direction{0, 0, 1};
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
};

/// One sub-mesh drawn with one material. Pointers stay valid for the Draw call only.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    Matrix4x4 model = Matrix4x4::identity();
};

struct DrawFrame {
    int width = 0;
    int height = 0;
    /// False keeps what the target holds (a camera drawing over another).
    bool clearColor = true;
    Color background = Color::black();
    Matrix4x4 view = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    /// Linear fog by distance from the camera; off unless `fog`.
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Vector3 cameraPosition;
    std::vector<DrawLight> lights;
    std::vector<DrawItem> items;
};

/// Draws a frame into `target` (width x height 8-bit RGBA, bottom row first), which holds what was
/// there before.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const DrawFrame& frame, std::vector<Color32>& target) = 0;
};

/// Keeps what each frame asked for and fills the target with the background; for tests of the
/// components above the drawing.
class RecordingBackend : public RenderBackend {
public:
    struct Item {
        std::string mesh;
        std::string material;
        std::string shader;
        int subMesh = 0;
        Color color;
        Matrix4x4 model;
    };
    struct Frame {
        int width = 0;
        int height = 0;
        Matrix4x4 view;
        Matrix4x4 projection;
        std::size_t lightCount = 0;
        std::vector<Item> items;
    };

    void Draw(const DrawFrame& frame, std::vector<Color32>& target) override;
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::vector<Frame> frames_;
};

/// The OpenGL server on Mesa's offscreen context; made on the first frame that is drawn.
std::unique_ptr<RenderBackend> MakeGlRenderServer();

}  // namespace engine
