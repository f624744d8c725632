/*
 * Hands out the shared settings asset through two slots, one for the registered asset and one for
 * the held one. I() fills the held slot from the registered one only while it is empty, so a later
 * RegisterResource takes effect after Unload.
 */
#include "game/garage/mod/VehicleSettings.hpp"

#include "engine/core/Resources.hpp"

namespace {

std::shared_ptr<VehicleSettings>& Registered() {
    static std::shared_ptr<VehicleSettings> asset;
    return asset;
}

std::shared_ptr<VehicleSettings>& Held() {
    static std::shared_ptr<VehicleSettings> asset;
    return asset;
}

}  // namespace

VehicleSettings* VehicleSettings::I() {
    if (!Held()) Held() = Registered();
    return Held().get();
}

void VehicleSettings::RegisterResource(std::shared_ptr<VehicleSettings> asset) { Registered() = std::move(asset); }

void VehicleSettings::Unload() { Held().reset(); }

std::shared_ptr<const engine::ObjectTemplate> VehicleSettings::GetEngineSoundTemplateByName(const std::string& name,
                                                                                            bool forInterior) const {
    return engine::Resources::LoadTemplate("EngineSounds/" + name + (forInterior ? "_int" : ""));
}

std::vector<std::string> VehicleSettings::GetEngineSoundNames() {
    const VehicleSettings* settings = I();
    return settings ? settings->engineSoundNames : std::vector<std::string>{};
}

bool VehicleSettings::IsUsedMaterial(const engine::Material& material) const {
    const engine::Shader* shader = material.shader();
    // The null test comes first because unset shader fields are null too, and a material without a
    // shader would match them.
    return shader && (shader == diffuseShader || shader == glassShader || shader == lampsShader);
}
