// The one settings asset that the mod-vehicle parts share: the vehicle template, lamp, glass, screen and
// rain materials, mirror camera settings and the engine sounds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

/// Authored content (the "VehicleSettings" resource, registered by content); the defaults are the class's.
class VehicleSettings {
public:
    // The vehicle template.
    /// Copied as the root of every mod vehicle, carrying ZVKVehicle and its components.
    std::shared_ptr<const engine::ObjectTemplate> vehicleTemplate;

    // Materials.
    const engine::Shader* diffuseShader = nullptr;
    const engine::Shader* glassShader = nullptr;
    /// Given to every material of a registered lamp.
    const engine::Shader* lampsShader = nullptr;
    /// Emission map of lamp materials that have none.
    std::shared_ptr<engine::Texture> defaultGlowTexture;
    /// The screen of navigation-display parts.
    std::shared_ptr<engine::RenderTexture> gpsTexture;

    // Raindrops and wipers.
    /// The drops on the windscreen, drawn by the wipers.
    std::shared_ptr<engine::RenderTexture> rainDropsBuffer;
    /// Given to every renderer of rain-glass parts.
    std::shared_ptr<engine::Material> glassMaterial;
    /// Source of each vehicle's own copy that draws drops and wiper sweeps.
    std::shared_ptr<engine::Material> rainDropMaterial;
    /// Wiper positions over one stroke (0 to 1).
    engine::AnimationCurve leftCurve;
    engine::AnimationCurve rightCurve;
    /// Drop patterns by rain force.
    std::vector<std::shared_ptr<engine::Texture>> rainDropsDensityTextures;
    /// Not read.
    float fullAnimationTime = 2.0f;
    /// Clears the drop texture when the wipers start.
    std::shared_ptr<engine::Material> rainClearMaterial;

    // Mirrors.
    /// No layers.
    int cameraCullingMask = 0;
    float cameraFOV = 70.0f;
    float cameraNear = 0.1f;
    float cameraFar = 500.0f;
    const engine::Shader* mirrorMaterialShader = nullptr;
    /// Width and height in pixels of each mirror's picture.
    int bufferSize = 128;

    // Engine sounds and other sounds.
    /// The engine sound used for the name "default".
    std::optional<std::string> defaultEngineSoundName;
    std::vector<std::string> engineSoundNames;
    /// Not read.
    std::shared_ptr<const engine::ObjectTemplate> starterSound;
    /// Seconds the starter turns before the engine runs.
    float starterRunningTime = 0.6f;

    /// The asset, loaded on first use and held; none (looked up again next time) without the resource.
    static VehicleSettings* I();
    /// Content registers the asset under its resource name; nullptr removes it (tests).
    static void RegisterResource(std::shared_ptr<VehicleSettings> asset);
    /// Forgets the held asset, so the next use loads it again (tests).
    static void Unload();

    /// The template "EngineSounds/<name>" (with "_int" after the name for the interior variant), or none.
    /// The name only selects a registered template; it never reaches the file system.
    std::shared_ptr<const engine::ObjectTemplate> GetEngineSoundTemplateByName(const std::string& name,
                                                                               bool forInterior) const;
    /// The names an editor offers for an engine sound; nothing in the game asks for them.
    static std::vector<std::string> GetEngineSoundNames();
    /// True when the material's shader is the diffuse, glass or lamp shader.
    bool IsUsedMaterial(const engine::Material& material) const;
};
