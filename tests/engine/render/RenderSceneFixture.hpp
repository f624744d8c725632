// Test fixture: a tiny scene (camera looking down +z, a light behind it) and reading back what it draws.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture2D.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

class RenderSceneFixture : public EngineFixture {
protected:
    static constexpr engine::Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};

    RenderSceneFixture() {
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        auto* lightObject = engine::GameObject::Create("Sun");
        light = lightObject->AddComponent<engine::Light>();
        // Shines the way the camera looks, so the faces towards the camera are lit.
        lightObject->transform().SetPositionAndRotation({0, 0, -1}, engine::Quaternion::identity());
    }
    ~RenderSceneFixture() override {
        engine::RenderTexture::SetActive(nullptr);
        engine::Graphics::SetBackend(nullptr);
        engine::Screen::Reset();
    }

    /// A box of the given shader and colour, one unit wide, at `position`.
    engine::MeshRenderer* AddBox(engine::Vector3 position, const char* shader, engine::Color colour) {
        auto* box = engine::GameObject::Create("Box");
        box->transform().SetPositionAndRotation(position, engine::Quaternion::Euler(0, 0, 0));
        box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box();
        auto* renderer = box->AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::FromShaderName(shader);
        material->name = "Box";
        material->SetColor("_Color", colour);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    /// Draws the camera into a target of the given size and reads it into an RGB24 texture.
    std::shared_ptr<engine::Texture2D> Snapshot(int width = 64, int height = 64, const char* saveAs = nullptr) {
        auto target = std::make_shared<engine::RenderTexture>(width, height);
        camera->targetTexture = target;
        engine::RenderTexture::SetActive(target);
        auto shot = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
        shot->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        engine::RenderTexture::SetActive(nullptr);
        camera->targetTexture = nullptr;
        Save(*shot, saveAs);
        return shot;
    }

    /// Writes the picture as PNG when BUSGAME_RENDER_PICTURES names a folder, to look at by eye.
    static void Save(const engine::Texture2D& picture, const char* name) {
        const char* folder = std::getenv("BUSGAME_RENDER_PICTURES");
        if (!folder || !name) return;
        const auto png = picture.EncodeToPNG();
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

}  // namespace busgame::test
