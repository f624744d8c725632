// The runner's "scene-info" command: what a shipped track scene draws, by shader and material and by chunk.
#include "app/SceneInfoCommand.hpp"

#include <filesystem>

#include <fmt/format.h>

#include "content/Content.hpp"
#include "content/MinimapTileCapture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Shader.hpp"
#include "game/extras/SceneDensityInfo.hpp"
#include "game/extras/SceneInfo.hpp"

namespace {
// One frame step of about 0.0167 s, given to the single frame that Run steps before it takes its
// reports.
constexpr float kFrame = 1.0f / 60.0f;

// Walks the report's two levels, shader then material. Both pointers may be null, so a placeholder
// name is printed instead and the object count of such a group still shows.
void PrintShaders(const SceneInfo::SceneInfoResult& report, std::ostream& out) {
    out << "shaders and materials:\n";
    for (const SceneInfo::ShaderGroup& shader : report.usedShaders) {
        out << "  " << (shader.shader != nullptr ? shader.shader->name() : std::string("(no shader)")) << '\n';
        for (const SceneInfo::MaterialGroup& material : shader.materials) {
            out << fmt::format("    {}: {} objects\n", material.material ? material.material->name : "(empty slot)",
                               material.sceneObjects.size());
        }
    }
    // The heading is written without a line break, so names follow on the same line; an empty list
    // prints "none". A null entry prints "(gone)" rather than being followed.
    out << "objects scaled below zero:";
    if (report.lessZeroScaledObjects.empty()) out << " none";
    for (const auto& object : report.lessZeroScaledObjects) out << ' ' << (object ? object->name() : "(gone)");
    out << '\n';
}

void PrintChunks(const SceneDensityInfo& density, std::ostream& out) {
    out << fmt::format("chunks of {} m (full at {} draw calls or {} triangles): {}\n", density.chunkSize,
                       density.drawCallsLimit, density.trianglesLimit, density.chunks.size());
    // The column widths here must match those of the row format below, or headings and figures
    // drift apart.
    out << fmt::format("  {:>8} {:>8} {:>10} {:>10} {:>11} {:>10}\n", "x", "z", "renderers", "materials", "draw calls",
                       "triangles");
    for (const SceneDensityInfo::Chunk& chunk : density.chunks) {
        // Centres are rounded to whole numbers, so an x of 149.6 prints as 150 in its eight
        // columns.
        out << fmt::format("  {:>8.0f} {:>8.0f} {:>10} {:>10} {:>11} {:>10}\n", chunk.bounds.center.x,
                           chunk.bounds.center.z, chunk.renderers.size(), chunk.materials.size(),
                           chunk.expectedDrawCalls.size(), chunk.triangles);
    }
}
}  // namespace

SceneInfoCommand::SceneInfoCommand(std::string track, std::ostream& out) : track_(std::move(track)), out_(out) {}

int SceneInfoCommand::Run() {
    // The name is checked before the engine is built, so a mistyped track costs no boot and the
    // message can list the valid ones.
    if (!MinimapTileCapture::IsTrack(track_)) {
        out_ << fmt::format("busgame: error: unknown track \"{}\" (tracks: {})\n", track_,
                            MinimapTileCapture::TrackNames());
        return 1;
    }
    // The options must be complete before the engine is constructed from them.
    engine::Engine::Options engineOptions;
    engineOptions.storageFolder = std::filesystem::temp_directory_path();
    engineOptions.inMemoryStore = true;
    engineOptions.contentRoot = content::ResourceRoot();
    engine::Engine engine(engineOptions);
    // Content is registered once the engine exists and before the scene is loaded by name.
    content::RegisterAll();
    engine::SceneManager::LoadScene(track_);
    engine.Frame(kFrame);
    out_ << "busgame: scene-info " << track_ << '\n';
    const SceneInfo::SceneInfoResult report = SceneInfo::GetInfo();
    // The density component needs a game object to sit on. It is created after the shader report
    // was taken, so this helper cannot appear in that report.
    auto* density = engine::GameObject::Create("SceneDensityInfo")->AddComponent<SceneDensityInfo>();
    density->GetInfo();
    PrintShaders(report, out_);
    PrintChunks(*density, out_);
    return 0;
}
