// Render targets: cameras draw into them on demand, textures read them back.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

/// Pixels are drawn when something reads them (ReadPixels with this target active, `pixels()`), by
/// every enabled camera that targets it, in depth order.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return depth_; }
    bool IsCreated() const { return created_; }
    void Create() { created_ = true; }
    void Release();

    /// Sets every pixel to the colour now (and forgets what cameras drew before).
    void Clear(Color color);
    /// Draws the target's cameras and answers the result, bottom row first.
    const std::vector<Color32>& pixels();
    std::vector<Color32>& storage() { return pixels_; }

    /// "Draws material pass N over the target": recorded with the material's values at the time.
    struct MaterialPass {
        Material material;
        int pass = 0;
    };
    /// The passes are kept as a history of the latest `kKeptPasses` only, so a target that a sequence
    /// draws into several times a second does not grow for the length of a run.
    void DrawMaterial(const Material& material, int pass);
    static constexpr std::size_t kKeptPasses = 64;
    /// The latest passes, oldest first.
    const std::vector<MaterialPass>& materialPasses() const { return passes_; }
    /// Every pass drawn over the target so far.
    long passesDrawn() const { return passesDrawn_; }

    /// The target that ReadPixels reads from; none means the screen.
    static void SetActive(const std::shared_ptr<RenderTexture>& target);
    static std::shared_ptr<RenderTexture> active();

private:
    int depth_;
    bool created_ = false;
    std::vector<Color32> pixels_;
    std::vector<MaterialPass> passes_;
    long passesDrawn_ = 0;
};

}  // namespace engine
