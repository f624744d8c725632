// The engine set-up the drive benchmarks share: an in-memory store, the shipped content and keys.
#pragma once

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/input/InputSource.hpp"

namespace bench {

/// Options of an engine that reads `keys` and the shipped content, stores nothing on disk and
/// steps physics at 50 Hz, as the drive benchmarks measure it.
inline engine::Engine::Options DriveEngineOptions(engine::ScriptedInputSource& keys) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    options.storageFolder = std::filesystem::temp_directory_path() / "busgame-bench";
    options.contentRoot = BUSGAME_CONTENT_DIR;
    options.fixedDeltaTime = 0.02f;
    options.input = &keys;
    return options;
}

}  // namespace bench
