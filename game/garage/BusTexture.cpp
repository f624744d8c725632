/*
 * Keeps the committed texture and the shown one apart and redraws through Show after a change. A
 * trial replaces only the shown one, so reverting is a plain copy back.
 */
#include "game/garage/BusTexture.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

void BusTexture::SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) {
        engine::Log::Info("livery texture null");
        return;
    }
    current_ = texture;
    Show();
}

void BusTexture::SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    // Setting both also ends a trial, so a later revert shows this livery.
    committed_ = texture;
    current_ = texture;
    Show();
}

void BusTexture::RevertTexture() {
    current_ = committed_;
    Show();
}

void BusTexture::Show() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    // The textures stay recorded even when there is nothing to draw on.
    if (renderer == nullptr || renderer->materials().empty()) return;
    // The renderer's own material copy: other buses of the same template keep their livery.
    renderer->materials().front()->SetMainTexture(current_ ? current_ : engine::Texture2D::whiteTexture());
}
