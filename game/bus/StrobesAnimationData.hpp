// The strobe lamps' data asset: shaders, per-group animations, colour presets and per-state replacements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {
class Shader;
class Texture2D;
}  // namespace engine

/// Authored once for the whole game and found under "Accessory/StrobesAnimationData". The red, green and
/// blue channels of an animation texture are masks of where and when colour 1, 2 and 3 shine; each row
/// is one moment of the 5-second cycle.
class StrobesAnimationData {
public:
    static constexpr const char* kResourcePath = "Accessory/StrobesAnimationData";

    enum class BusState { IDLE = 0, LEFT_SIGNAL = 1, RIGHT_SIGNAL = 2, REAR_GEAR = 3, HORN = 4, DOORS_OPENED = 5, BRAKE = 6 };
    static constexpr int kBusStateCount = 7;

    struct DefaultAnimation {
        int groupId = 0;
        std::shared_ptr<engine::Texture2D> animationTexture;
    };
    struct ColorPreset {
        std::string name;
        engine::Color color1 = engine::Color::white();
        engine::Color color2 = engine::Color::white();
        engine::Color color3 = engine::Color::white();
    };
    struct ReplacePartAnimation {
        int partId = 0;
        std::shared_ptr<engine::Texture2D> texture;
    };
    struct BusStateSetup {
        BusState state = BusState::IDLE;
        std::vector<ReplacePartAnimation> replacePartAnimation;
    };

    const engine::Shader* strobesShader = nullptr;
    const engine::Shader* beaconsShader = nullptr;
    const engine::Shader* beaconsTransparentShader = nullptr;
    const engine::Shader* flaresShader = nullptr;
    std::shared_ptr<engine::Texture2D> beaconsAnimationTexture;
    std::shared_ptr<engine::Texture2D> strobesOffAnimationTexture;
    std::vector<DefaultAnimation> defaultAnimations;
    std::vector<ColorPreset> colorPresets;
    std::vector<BusStateSetup> busStateSetup;

    /// True when the material's shader is one of the four strobe shaders.
    bool IsStrobeShader(const engine::Shader* shader) const;

    /// The held asset, loaded on first use; nullptr (with an error at each access) while there is none.
    static StrobesAnimationData* I();
    /// Content registers the asset under the resource path; nullptr removes it (tests).
    static void RegisterResource(std::shared_ptr<StrobesAnimationData> asset);
    /// Forgets the held asset, so the next access loads it again (tests).
    static void Unload();
};
