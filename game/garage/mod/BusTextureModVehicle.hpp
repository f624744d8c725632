// The livery of a mod vehicle: a texture of the model, found by name, replaced on every material that
// shows it.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "game/garage/BusTexture.hpp"

/// Works on the model's own materials, not on copies: the vehicle's model is its own. An empty
/// `liveryTextureName` makes every livery operation a no-op after its log line.
class BusTextureModVehicle : public BusTexture {
public:
    /// The name of the model's texture that the livery replaces; compared in lower case, exactly.
    std::string liveryTextureName;
    std::shared_ptr<engine::Texture2D> initialTexture;
    std::shared_ptr<engine::Texture2D> currentTexture;
    /// The model's materials that carry the livery; none until the first livery operation.
    std::unique_ptr<std::set<std::shared_ptr<engine::Material>>> usedOnMaterials;

    bool changeableLivery() const { return !liveryTextureName.empty(); }

    /// Finds the livery's materials and the model's own texture, once.
    void Initialize();
    void SetTextureToMaterials(const std::shared_ptr<engine::Texture2D>& texture);
    /// Takes `liveryTextureName` from the VehicleLiveryTexture part on the same object, when there is one.
    void CopyTextureNameFromVehicleLiveryData();

    void DeleteClonedMaterials() override;
    void CloneMaterials() override;
    /// Shows `texture`, or the model's own texture when none is given.
    void SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture) override;
    /// Lets the shown texture go (unless it is the model's own); the materials keep what they show.
    engine::Routine ClearLiveryTexture() override;
    std::shared_ptr<engine::Texture> GetLiveryTexture() override;
    /// Shows the model's own texture again; `currentTexture` stays.
    void RevertTexture() override;
    void SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture) override;

private:
    /// Lets `currentTexture` go unless it is the model's own or `keep`.
    void ReleaseCurrent(const std::shared_ptr<engine::Texture2D>& keep);
};
