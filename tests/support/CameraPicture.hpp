// Drawing a camera for real (Mesa's offscreen OpenGL) and reading its pixels back, as a player sees them.
#pragma once

#include <memory>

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

}  // namespace busgame::test
