// The scene view's debug drawing for developer tools: shapes recorded while a viewer asks for them.
#pragma once

#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// There is no scene view here, so the shapes are only recorded, and only between BeginRecording and
/// EndRecording (a tool's drawing costs nothing otherwise). Each shape keeps the colour set when drawn.
class Gizmos {
public:
    struct Shape {
        enum class Kind { WireCube, Cube, Line };
        Kind kind;
        Vector3 center;  ///< a line's start
        Vector3 size;    ///< a line's end
        Color color;
    };

    static Color color;

    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawLine(Vector3 from, Vector3 to);

    /// Starts a fresh recording.
    static void BeginRecording();
    /// Stops recording and hands over what was drawn.
    static std::vector<Shape> EndRecording();

private:
    static void Record(Shape shape);
};

}  // namespace engine
