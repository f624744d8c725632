/*
 * Keeps a render target's pixels in CPU memory and brings them up to date on demand: pixels() has
 * Graphics run the cameras into this target before returning the buffer. Clear writes the buffer
 * at once, whereas DrawMaterial only records a pass and leaves the pixels alone.
 */
#include "engine/render/RenderTexture.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/Graphics.hpp"

namespace engine {

namespace {
// Held weakly, so being active does not keep a target alive; active() returns null once its last
// owner lets go.
std::weak_ptr<RenderTexture>& activeTarget() {
    static std::weak_ptr<RenderTexture> target;
    return target;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth_(depthBits) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("RenderTexture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a size the engine makes; made 1 x 1");
        width = height = 1;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 255});
}

void RenderTexture::Release() {
    created_ = false;
    passes_.clear();
}

void RenderTexture::Clear(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(color));
    Touch();
}

const std::vector<Color32>& RenderTexture::pixels() {
    Graphics::RenderCamerasInto(*this);
    return pixels_;
}

void RenderTexture::DrawMaterial(const Material& material, int pass) {
    // The 65th pass pushes out the oldest, while passesDrawn_ goes on to 65.
    if (passes_.size() >= kKeptPasses) passes_.erase(passes_.begin());
    passes_.push_back({material, pass});
    ++passesDrawn_;
    Touch();
}

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) { activeTarget() = target; }

std::shared_ptr<RenderTexture> RenderTexture::active() { return activeTarget().lock(); }

}  // namespace engine
