/*
 * Swaps a livery texture in and out on the materials of a model. Initialize searches the model for
 * materials whose main texture bears the livery name and keeps them together with that texture;
 * setting and reverting run it first, then write to the kept materials through
 * SetTextureToMaterials. currentTexture follows the livery last set, while initialTexture is held
 * to go back to. The overrides at the end only log, and GetLiveryTexture gives null.
 */
#include "game/garage/mod/BusTextureModVehicle.hpp"

#include <cctype>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/VehicleSteeringWheel.hpp"

namespace {

std::string TextForm(const std::shared_ptr<engine::Texture2D>& texture) {
    return texture ? texture->name + " (Texture2D)" : "null";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void BusTextureModVehicle::Initialize() {
    // The set doubles as the mark that the search was done: it is created before the loop, so a
    // model without a match is not searched again. An empty name returns before that, so a name
    // filled in later still gets its search.
    if (liveryTextureName.empty() || usedOnMaterials) return;
    usedOnMaterials = std::make_unique<std::set<std::shared_ptr<engine::Material>>>();
    const std::string name = Lower(liveryTextureName);
    for (auto* renderer : transform().root().gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material || usedOnMaterials->contains(material)) continue;
            auto texture = std::dynamic_pointer_cast<engine::Texture2D>(material->mainTexture());
            if (!texture || texture->name != name) continue;
            // The first match becomes the texture that a revert puts on all the collected
            // materials.
            if (!initialTexture) initialTexture = texture;
            usedOnMaterials->insert(material);
        }
    }
    currentTexture = initialTexture;
}

void BusTextureModVehicle::CopyTextureNameFromVehicleLiveryData() {
    if (const auto* part = GetComponent<VehicleLiveryTexture>()) liveryTextureName = part->liveryTextureName;
}

void BusTextureModVehicle::SetTextureToMaterials(const std::shared_ptr<engine::Texture2D>& texture) {
    engine::Log::Info("::: SetTextureToMaterials");
    if (liveryTextureName.empty() || !usedOnMaterials) return;
    for (const auto& material : *usedOnMaterials) {
        engine::Log::Info("::: material: " + material->name);
        material->SetMainTexture(texture);
    }
}

void BusTextureModVehicle::ReleaseCurrent(const std::shared_ptr<engine::Texture2D>& keep) {
    if (currentTexture && currentTexture != initialTexture && currentTexture != keep) currentTexture.reset();
}

void BusTextureModVehicle::SetLiveryTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    engine::Log::Info("::: SetLiveryTexture: " + TextForm(texture));
    if (liveryTextureName.empty()) return;
    Initialize();
    // The new texture is passed as the one to keep, so setting the livery that is already current
    // does not drop it first.
    ReleaseCurrent(texture);
    currentTexture = texture ? texture : initialTexture;
    SetTextureToMaterials(currentTexture);
}

void BusTextureModVehicle::RevertTexture() {
    engine::Log::Info("::: RevertTexture");
    if (liveryTextureName.empty()) return;
    Initialize();
    SetTextureToMaterials(initialTexture);
}

engine::Routine BusTextureModVehicle::ClearLiveryTexture() {
    engine::Log::Info("::: ClearLiveryTexture");
    if (liveryTextureName.empty()) co_return;
    Initialize();
    ReleaseCurrent(nullptr);
    // ReleaseCurrent spares the model's own texture, so this line clears that case too;
    // initialTexture still holds it for a later revert.
    currentTexture.reset();
    // The routine ends a frame later, which puts a frame between letting the livery go and the
    // next step of whoever awaits it.
    co_await engine::NextFrame{};
}

void BusTextureModVehicle::CloneMaterials() { engine::Log::Info("::: empty call: CloneMaterials"); }

void BusTextureModVehicle::DeleteClonedMaterials() { engine::Log::Info("::: empty call: DeleteClonedMaterials"); }

std::shared_ptr<engine::Texture> BusTextureModVehicle::GetLiveryTexture() {
    engine::Log::Info("::: empty call: GetLiveryTexture");
    return nullptr;
}

void BusTextureModVehicle::SetDefaultTexture(const std::shared_ptr<engine::Texture2D>&) {
    engine::Log::Info("::: empty call: SetDefaultTexture");
}
