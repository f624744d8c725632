// Named physics layers (0..31) and the bit masks made from them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A bit mask of layers: bit n set means layer n. The layer of a collider is its game object's layer.
///
/// The named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, and the
/// game's "Player" 8, "Roof" 9, "Untouchables" 10, "Traffic AI" 11, "Exterior" 12.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    /// The layer number of a name, or -1 for a name that names no layer.
    static int NameToLayer(std::string_view name);
    /// The name of a layer number, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// The mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    /// True when the layer (0..31) is in the mask.
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
    }
};

}  // namespace engine
