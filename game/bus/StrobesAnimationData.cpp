/*
 * Keeps two shared pointers to the strobe asset: the registered one and the one in use. I() copies
 * the first into the second when nothing is held yet.
 */
#include "game/bus/StrobesAnimationData.hpp"

#include "engine/core/Log.hpp"

namespace {
std::shared_ptr<StrobesAnimationData>& Registered() {
    static std::shared_ptr<StrobesAnimationData> asset;
    return asset;
}
std::shared_ptr<StrobesAnimationData>& Held() {
    static std::shared_ptr<StrobesAnimationData> asset;
    return asset;
}
}  // namespace

bool StrobesAnimationData::IsStrobeShader(const engine::Shader* shader) const {
    // Tested first, because an unset shader field is also null and would otherwise match.
    if (shader == nullptr) return false;
    return shader == strobesShader || shader == beaconsShader || shader == beaconsTransparentShader ||
           shader == flaresShader;
}

StrobesAnimationData* StrobesAnimationData::I() {
    if (!Held()) Held() = Registered();
    if (!Held()) engine::Log::Error("You must to create and fill StrobesAnimationData in Resources/Accessory/ folder");
    return Held().get();
}

// An asset already held stays in use until Unload is called.
void StrobesAnimationData::RegisterResource(std::shared_ptr<StrobesAnimationData> asset) {
    Registered() = std::move(asset);
}

// Pointers obtained from I() may dangle afterwards if nothing else owns the asset.
void StrobesAnimationData::Unload() { Held().reset(); }
