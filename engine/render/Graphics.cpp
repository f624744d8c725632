#include "engine/render/Graphics.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

namespace {

struct State {
    std::unique_ptr<RenderBackend> backend;
    Graphics::Surface screen;
    Graphics::Surface readSurface;
    long frames = 0;
    const void* shaderOwner = nullptr;
    std::function<void(DrawFrame&)> shader;
    /// Cameras being drawn, outermost first: a texture seen inside another camera's picture is drawn
    /// only for the outermost one, so two mirrors facing each other do not draw each other forever.
    int drawing = 0;
    // Mesa tears its own state down among the exit handlers, before this state goes: a GL context
    // destroyed after that crashes the process on its way out. So the backend still held at exit
    // is kept, not destroyed (the process gives it all back); this global keeps it reachable.
    ~State() { keptAtExit = backend.release(); }
    static inline RenderBackend* keptAtExit = nullptr;
};

State& state() {
    static State s;
    return s;
}

std::vector<Camera*> SortedCameras(const RenderTexture* target) {
    std::vector<Camera*> cameras;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->targetTexture.get() != target) continue;
        if (target != nullptr ? c->drawsThisFrame() : c->enabled()) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

/// The render textures a frame samples that cameras draw into, each once.
std::vector<RenderTexture*> CameraTexturesSampled(const DrawFrame& frame) {
    std::vector<RenderTexture*> found;
    for (const DrawItem& item : frame.items) {
        for (const char* slot : {"_MainTex", "_EmissionMap", "_AnimTex"}) {
            const std::shared_ptr<Texture>* fromBlock = item.block ? item.block->FindTexture(slot) : nullptr;
            const std::shared_ptr<Texture> texture = fromBlock ? *fromBlock : item.material->GetTexture(slot);
            auto* target = dynamic_cast<RenderTexture*>(texture.get());
            if (target == nullptr || std::find(found.begin(), found.end(), target) != found.end()) continue;
            if (!SortedCameras(target).empty()) found.push_back(target);
        }
    }
    return found;
}

void DrawCamera(Camera& camera, int width, int height, std::vector<Color32>& target) {
    std::vector<std::shared_ptr<const void>> keepAlive;
    DrawFrame frame = camera.BuildFrame(width, height, keepAlive);
    if (state().shader) state().shader(frame);
    // A surface showing a camera's picture (a mirror) shows what that camera sees now: its texture is
    // drawn before the frame that samples it.
    if (state().drawing == 0) {
        ++state().drawing;
        for (RenderTexture* seen : CameraTexturesSampled(frame)) Graphics::RenderCamerasInto(*seen);
        --state().drawing;
    }
    Graphics::backend().Draw(frame, target);
    ++state().frames;
}

void SizeScreen() {
    Graphics::Surface& s = state().screen;
    const int w = std::clamp(Screen::width(), 1, 8192), h = std::clamp(Screen::height(), 1, 8192);
    if (s.width != w || s.height != h) {
        s.width = w;
        s.height = h;
        s.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color32{0, 0, 0, 255});
    }
}

}  // namespace

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) { state().backend = std::move(backend); }

RenderBackend& Graphics::backend() {
    if (!state().backend) state().backend = MakeGlRenderServer();
    return *state().backend;
}

void Graphics::RenderCamera(Camera& camera) {
    if (camera.targetTexture) {
        RenderTexture& t = *camera.targetTexture;
        DrawCamera(camera, t.width(), t.height(), t.storage());
        return;
    }
    SizeScreen();
    DrawCamera(camera, state().screen.width, state().screen.height, state().screen.pixels);
}

void Graphics::RenderCamerasInto(RenderTexture& target) {
    for (Camera* c : SortedCameras(&target)) DrawCamera(*c, target.width(), target.height(), target.storage());
}

const Graphics::Surface& Graphics::RenderScreen() {
    SizeScreen();
    Surface& s = state().screen;
    for (Camera* c : SortedCameras(nullptr)) DrawCamera(*c, s.width, s.height, s.pixels);
    return s;
}

const Graphics::Surface& Graphics::DrawnSurface() {
    const auto target = RenderTexture::active();
    if (!target) return RenderScreen();
    Surface& s = state().readSurface;
    s.width = target->width();
    s.height = target->height();
    s.pixels = target->pixels();
    return s;
}

long Graphics::framesDrawn() { return state().frames; }

}  // namespace engine

namespace engine {

void Graphics::SetFrameShader(const void* owner, std::function<void(DrawFrame&)> shader) {
    state().shaderOwner = owner;
    state().shader = std::move(shader);
}

void Graphics::ClearFrameShader(const void* owner) {
    if (state().shaderOwner != owner) return;
    state().shaderOwner = nullptr;
    state().shader = nullptr;
}

}  // namespace engine
