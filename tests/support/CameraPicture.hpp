// Drawing a camera for real (Mesa's offscreen OpenGL) and reading its pixels back, as a player sees them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/math/Geometry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"

namespace busgame::test {

/// What `camera` draws into a picture of the given size. The camera is given its own target for the
/// draw and left without one.
inline engine::Texture2D DrawCamera(engine::Camera& camera, int width, int height) {
    auto target = std::make_shared<engine::RenderTexture>(width, height);
    camera.targetTexture = target;
    engine::RenderTexture::SetActive(target);
    engine::Texture2D picture(width, height, engine::TextureFormat::RGB24, false);
    picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    camera.targetTexture = nullptr;
    return picture;
}

/// Writes the picture as `<name>.png` when BUSGAME_RENDER_PICTURES names a folder, to look at by eye.
inline void SavePicture(const engine::Texture2D& picture, const std::string& name) {
    const char* folder = std::getenv("BUSGAME_RENDER_PICTURES");
    if (!folder) return;
    const auto png = picture.EncodeToPNG();
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace busgame::test
