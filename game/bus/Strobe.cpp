/*
 * Writes three colours into the strobe's group, either given directly or looked up by preset name,
 * and reports which colour channels its animation texture uses. SetDefaultColor ends in SetColor,
 * so both routes count a rebuild.
 */
#include "game/bus/Strobe.hpp"

#include <map>

#include "engine/core/Log.hpp"

namespace {

struct Preset {
    engine::Color c1, c2, c3;
};

// The colour presets of the strobe animation data, by name.
const std::map<std::string, Preset>& Presets() {
    // Built on the first call and then shared by all strobes. Names must match exactly, including
    // case.
    static const std::map<std::string, Preset> presets{
        {"RedBlue", {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}},
        {"Amber", {{1, 0.6f, 0, 1}, {1, 0.6f, 0, 1}, {1, 1, 1, 1}}},
        {"White", {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
    };
    return presets;
}

}  // namespace

void Strobe::SetColor(engine::Color c1, engine::Color c2, engine::Color c3) {
    if (!group) return;
    group->color1 = c1;
    group->color2 = c2;
    group->color3 = c3;
    // Raised even when the new colours equal the old ones.
    ++group->rebuilds;
}

void Strobe::SetDefaultColor() {
    const auto it = Presets().find(defaultColor);
    if (it == Presets().end()) {
        engine::Log::Error("Strobe preset " + defaultColor + " not found");
        return;
    }
    SetColor(it->second.c1, it->second.c2, it->second.c3);
}

void Strobe::SupportColors(const std::function<void(bool, bool, bool)>& callback) const {
    bool r = false, g = false, b = false;
    if (group && group->animationTexture) {
        for (const auto& pixel : group->animationTexture->GetPixels()) {
            r = r || pixel.r > 0.01f;
            g = g || pixel.g > 0.01f;
            b = b || pixel.b > 0.01f;
        }
    }
    // An empty callback is skipped, although the pixels have been scanned by then.
    if (callback) callback(r, g, b);
}
