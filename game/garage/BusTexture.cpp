#include "game/garage/BusTexture.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"

BusTexture::BusTexture(const BusTexture& other)
    : engine::Behaviour(other),
      liveryMaterial(other.liveryMaterial),
      glassMaterial(other.glassMaterial),
      plainGlassColor(other.plainGlassColor),
      decalGlassColor(other.decalGlassColor) {}

void BusTexture::DeleteClonedMaterials() { clonedMaterials.clear(); }

void BusTexture::CloneMaterials() {
    if (cloned) return;
    cloned = true;
    DeleteClonedMaterials();
    liveryMaterialCopy.reset();
    glassMaterialCopy.reset();
    if (liveryMaterial) {
        liveryMaterialCopy = std::make_shared<engine::Material>(*liveryMaterial);
        clonedMaterials.push_back(liveryMaterialCopy);
    }
    if (glassMaterial) {
        glassMaterialCopy = std::make_shared<engine::Material>(*glassMaterial);
        clonedMaterials.push_back(glassMaterialCopy);
    }
    for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto materials = renderer->sharedMaterials();
        for (auto& material : materials) {
            if (material && material == liveryMaterial && liveryMaterialCopy) material = liveryMaterialCopy;
            else if (material && material == glassMaterial && glassMaterialCopy) material = glassMaterialCopy;
        }
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void BusTexture::SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    CloneMaterials();
    if (!texture) {
        engine::Log::Info("livery texture null");
        return;
    }
    // A trial texture that is replaced is let go; the committed one stays for RevertTexture.
    ShownTexture = texture;
    const bool hasAlpha = texHelper.CheckHasAlphaByFormat(texture->format());
    if (glassMaterialCopy) {
        glassMaterialCopy->SetMainTexture(hasAlpha ? texture : nullptr);
        glassMaterialCopy->SetColor(hasAlpha ? decalGlassColor : plainGlassColor);
    }
    if (liveryMaterialCopy) liveryMaterialCopy->SetMainTexture(texture);
}

engine::Routine BusTexture::ClearLiveryTexture() {
    if (liveryMaterialCopy) liveryMaterialCopy->SetMainTexture(nullptr);
    if (glassMaterialCopy) glassMaterialCopy->SetMainTexture(nullptr);
    ShownTexture.reset();
    co_return;
}

std::shared_ptr<engine::Texture> BusTexture::GetLiveryTexture() {
    return liveryMaterialCopy ? liveryMaterialCopy->mainTexture() : nullptr;
}

void BusTexture::RevertTexture() { SetLiveryTexture(currentTexture_); }

void BusTexture::SetDefaultTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return;
    currentTexture_ = texture;
}

void BusTexture::OnDestroy() { DeleteClonedMaterials(); }
