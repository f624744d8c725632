// Makes a copy of a texture with weighted random noise on its colours.
#pragma once

#include <memory>

#include "engine/math/Color.hpp"
#include "engine/render/Texture2D.hpp"

/// A stand-alone texture utility; nothing in the game calls it.
class TextureNoiseRuntime {
public:
    /// `_noisyTexture` becomes a copy of `_texture` (size, format, every mip level) whose channels
    /// move by up to ±influence × strength / 2 (uniform draws of the engine's random generator, in
    /// pixel order r, g, b, a); a pixel with alpha 0 keeps alpha 0 and takes no alpha draw. An
    /// unreadable source logs "Please enable read/write on texture [<name>]" and leaves none.
    static void ApplyWeightedNoise(const std::shared_ptr<engine::Texture2D>& _texture,
                                   std::shared_ptr<engine::Texture2D>& _noisyTexture, float _strength,
                                   engine::Color _influence);
};
