#include "game/garage/BusTexture.hpp"

#include "engine/core/Log.hpp"

void BusTexture::SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) {
        engine::Log::Info("livery texture null");
        return;
    }
    current_ = texture;
}

void BusTexture::SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    committed_ = texture;
    current_ = texture;
}
