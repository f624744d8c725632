// Text placed in the 3D world (on a bus, a sign) rather than on a canvas.
#pragma once

#include "engine/ui/Text.hpp"

namespace engine {

/// A Text in world space: same text, colour and rich-text rules, measured in world units. Lookups for
/// "the 3D text object" of an instance ask for TextMesh, so canvas texts are never picked by mistake.
class TextMesh : public Text {
public:
    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    /// World units per font unit.
    float characterSize = 1.0f;
};

}  // namespace engine
