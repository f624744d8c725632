// Puts a livery texture on the bus's livery material.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Texture2D;
}

/// The bus's livery. Without a texture the bus keeps its default livery. A trial texture
/// (SetLiveryTexture) shows until RevertTexture puts the committed one (SetDefaultTexture) back.
/// A mesh renderer on the same object draws the shown texture (white for the default livery).
class BusTexture : public engine::Behaviour {
public:
    /// Shows `texture` on the livery; null logs "livery texture null" and changes nothing.
    void SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture);
    /// Makes `texture` the committed livery and shows it; null commits and shows the default livery.
    void SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture);
    /// Shows the committed livery again.
    void RevertTexture();

    /// The livery texture shown now; null while the default livery is shown.
    const std::shared_ptr<engine::Texture2D>& CurrentTexture() const { return current_; }

private:
    /// Puts the shown texture on the first material of a mesh renderer of this object, if any.
    void Show();

    std::shared_ptr<engine::Texture2D> current_;
    std::shared_ptr<engine::Texture2D> committed_;
};
