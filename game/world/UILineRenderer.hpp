// The route's polyline over the map: one stretched image segment per pair of consecutive points.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

/// Draws in its own object's local frame; each segment is an instance of `segmentTemplate`
/// (which carries a LineFromImage) made under this object.
class UILineRenderer : public engine::Behaviour {
public:
    std::shared_ptr<const engine::ObjectTemplate> segmentTemplate;
    engine::Color color = engine::Color::white();
    float size = 4.0f;
    std::vector<engine::Vector3> positions;

    /// Clears, then one segment per consecutive pair of points; fewer than two points draw nothing.
    void Draw(const std::vector<engine::Vector3>& points);
    /// Destroys every child object of the renderer's object.
    void Clear();
};
