// Puts a livery texture on private copies of a bus model's livery and window materials.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/garage/TextureHelper.hpp"

/// On every bus model (preview and player bus). It shows trial textures and remembers the committed
/// one (`CurrentTexture`) so that a trial can be reverted. The copies are made once, on the first
/// show, so that recolouring one bus never reaches another bus built from the same materials.
class BusTexture : public engine::Behaviour {
public:
    BusTexture() = default;
    BusTexture(const BusTexture& other);

    std::shared_ptr<engine::Material> liveryMaterial;
    std::shared_ptr<engine::Material> glassMaterial;
    std::shared_ptr<engine::Material> liveryMaterialCopy;
    std::shared_ptr<engine::Material> glassMaterialCopy;
    std::shared_ptr<engine::Texture2D> ShownTexture;
    engine::Color plainGlassColor{0.2f, 0.25f, 0.3f, 0.6f};
    engine::Color decalGlassColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool cloned = false;
    TextureHelper texHelper;
    std::vector<std::shared_ptr<engine::Material>> clonedMaterials;

    /// The committed livery, to which RevertTexture returns.
    const std::shared_ptr<engine::Texture2D>& CurrentTexture() const { return currentTexture_; }

    virtual void DeleteClonedMaterials();
    virtual void CloneMaterials();
    /// Shows a texture; none only makes the copies and logs "livery texture null".
    virtual void SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture);
    /// Clears the shown texture from both copies.
    virtual engine::Routine ClearLiveryTexture();
    /// The livery copy's main texture, none without a copy.
    virtual std::shared_ptr<engine::Texture> GetLiveryTexture();
    virtual void RevertTexture();
    /// Commits a texture as CurrentTexture; the materials are not touched.
    virtual void SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture);

    void OnDestroy() override;

private:
    std::shared_ptr<engine::Texture2D> currentTexture_;
};
