// Drawing on demand: which backend draws, the screen's pixels, and the frames that were drawn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

class Camera;
struct DrawFrame;
class RenderBackend;
class RenderTexture;

/// Nothing here runs unless something reads pixels, so a headless run that never does never makes a
/// GL context. The backend is the GL render server unless a test installs another.
class Graphics {
public:
    struct Surface {
        int width = 0;
        int height = 0;
        /// Bottom row first.
        std::vector<Color32> pixels;
    };

    /// Installs a backend (tests: a RecordingBackend); nullptr goes back to the GL render server.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& backend();

    /// Draws one camera into its target texture, or into the screen when it has none.
    static void RenderCamera(Camera& camera);
    /// Draws every camera that targets `target` and draws this frame, lowest depth first.
    static void RenderCamerasInto(RenderTexture& target);
    /// Draws every enabled camera without a target texture onto the screen (Screen's size), lowest
    /// depth first, and answers the screen.
    static const Surface& RenderScreen();
    /// What ReadPixels reads: the active render texture, drawn now, else the screen, drawn now.
    static const Surface& DrawnSurface();

    /// Frames handed to a backend in this process; a run that reads no pixels leaves it unchanged.
    static long framesDrawn();

    /// One function that may change every camera's frame before it is drawn (the sky's light and
    /// colour). Setting replaces the previous owner's; clearing removes it only when `owner` set it.
    static void SetFrameShader(const void* owner, std::function<void(DrawFrame&)> shader);
    static void ClearFrameShader(const void* owner);
};

}  // namespace engine
