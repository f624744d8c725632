/*
 * Builds a noisy duplicate of a readable texture in three passes: it allocates a texture of the
 * same size and format, copies the mip levels that both have, then shifts the channels of each
 * pixel by a random amount and applies the result once at the end.
 */
#include "game/garage/TextureNoiseRuntime.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"

namespace {

float Draw(float x) { return engine::Random::Range(0.0f, x); }

// Half the span is taken off before the draw, which centres the noise on the value: 0.5 with
// influence 0.2 and strength 1 becomes 0.4 plus a draw between 0 and 0.2, so 0.4 to 0.6.
float Noisy(float value, float influence, float strength) {
    return value - influence * strength * 0.5f + Draw(influence) * strength;
}

}  // namespace

void TextureNoiseRuntime::ApplyWeightedNoise(const std::shared_ptr<engine::Texture2D>& _texture,
                                             std::shared_ptr<engine::Texture2D>& _noisyTexture, float _strength,
                                             engine::Color _influence) {
    if (!_texture) return;
    _noisyTexture = std::make_shared<engine::Texture2D>(_texture->width(), _texture->height(), _texture->format(),
                                                        _texture->mipmapCount() != 0);
    if (!_texture->isReadable()) {
        engine::Log::Error("Please enable read/write on texture [" + _texture->name + "]");
        _noisyTexture.reset();
        return;
    }
    const int levels = std::min(_texture->mipmapCount(), _noisyTexture->mipmapCount());
    for (int mip = 0; mip < levels; ++mip) _noisyTexture->SetPixels(_texture->GetPixels(mip), mip);
    for (int mip = 0; mip < _noisyTexture->mipmapCount(); ++mip) {
        std::vector<engine::Color> pixels = _noisyTexture->GetPixels(mip);
        for (engine::Color& p : pixels) {
            p.r = Noisy(p.r, _influence.r, _strength);
            p.g = Noisy(p.g, _influence.g, _strength);
            p.b = Noisy(p.b, _influence.b, _strength);
            p.a = p.a > 0.0f ? Noisy(p.a, _influence.a, _strength) : 0.0f;
        }
        _noisyTexture->SetPixels(pixels, mip);
    }
    _noisyTexture->Apply(true);
}
