// Named physics layers (0..31) and the bit masks made from them.
#include "engine/physics/LayerMask.hpp"

#include <array>

namespace engine {
namespace {

struct NamedLayer {
    std::string_view name;
    int layer;
};

// The engine's built-in layers and the game's own, at the numbers its scenes were authored with.
constexpr std::array<NamedLayer, 11> kLayers{{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"Player", 8},
    {"Roof", 9},
    {"Untouchables", 10},
    {"Traffic AI", 11},
    {"Exterior", 12},
    {"Traffic Sensor", 13},
}};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& l : kLayers) {
        if (l.name == name) return l.layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const NamedLayer& l : kLayers) {
        if (l.layer == layer) return std::string(l.name);
    }
    return "";
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
