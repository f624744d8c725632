// The runner's "scene-info" command: what a shipped track scene draws, by shader and material and by chunk.
#pragma once

#include <ostream>
#include <string>

/// `busgame scene-info TRACK`: boots a bare engine with the sample content (nothing is stored), loads
/// the track scene alone and prints the shader report (each shader with its materials and how many
/// objects draw with each, then the objects scaled below zero) and the chunk table (per chunk of the
/// density grid: its centre, renderers, distinct materials, expected draw calls and triangles). An
/// unknown track ends with a message and status 1.
class SceneInfoCommand {
public:
    SceneInfoCommand(std::string track, std::ostream& out);
    int Run();

private:
    std::string track_;
    std::ostream& out_;
};
