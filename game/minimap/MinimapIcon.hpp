// An icon only the minimap camera sees, scaled with the camera's orthographic size.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

class MinimapIcon : public engine::Behaviour {
public:
    float multiplierFactor = 0.27f;
    std::shared_ptr<engine::Texture> icon;
    engine::Ref<engine::Camera> cam;
    float prevCamSize = 0.0f;
    engine::Ref<engine::MeshRenderer> meshRender;

    void Start() override;
    void Update() override;
    void RandomColor();

private:
    void Scale();
};
