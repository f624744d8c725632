// The scene view's debug drawing for developer tools: shapes recorded while a viewer asks for them.
#include "engine/render/Gizmos.hpp"

#include <utility>

namespace engine {

namespace {
bool recording = false;
std::vector<Gizmos::Shape>& Recorded() {
    static std::vector<Gizmos::Shape> shapes;
    return shapes;
}
}  // namespace

Color Gizmos::color = Color::white();

void Gizmos::DrawWireCube(Vector3 center, Vector3 size) { Record({Shape::Kind::WireCube, center, size, color}); }

void Gizmos::DrawCube(Vector3 center, Vector3 size) { Record({Shape::Kind::Cube, center, size, color}); }

void Gizmos::DrawLine(Vector3 from, Vector3 to) { Record({Shape::Kind::Line, from, to, color}); }

void Gizmos::BeginRecording() {
    Recorded().clear();
    recording = true;
}

std::vector<Gizmos::Shape> Gizmos::EndRecording() {
    recording = false;
    return std::exchange(Recorded(), {});
}

void Gizmos::Record(Shape shape) {
    if (recording) Recorded().push_back(shape);
}

}  // namespace engine
