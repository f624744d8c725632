// Test fixture: a fresh headless engine with in-memory stored settings, a temporary storage folder,
// scripted keys, a fixed 1/60 s step and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSource.hpp"

namespace busgame::test {

/// Records every log line while it lives and keeps them off stdout; restores the previous sink after.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// The texts only, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines_) out.push_back(l.text);
        return out;
    }
    bool Contains(std::string_view text) const {
        for (const auto& l : lines_) {
            if (l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    engine::Log::Sink previous_;
};

/// A temporary folder removed with its contents at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("busgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Base fixture. Members are made in order: log capture, folder, keys, then the engine, so that the engine
/// goes first at the end (its objects' OnDestroy may still log).
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    EngineFixture() : engine_(std::make_unique<engine::Engine>(MakeOptions())) {}
    ~EngineFixture() override { engine_.reset(); }

    /// The options the fixture's engine is made with: in-memory store, the temporary folder as storage
    /// folder, the build's content folder, the scripted keys.
    engine::Engine::Options MakeOptions() {
        engine::Engine::Options o;
        o.storageFolder = folder_.path();
        o.inMemoryStore = true;
#ifdef BUSGAME_CONTENT_DIR
        o.contentRoot = BUSGAME_CONTENT_DIR;
#endif
        o.fixedDeltaTime = 0.02f;
        o.input = &keys_;
        return o;
    }

    /// Runs n frames of kDt.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }
    /// Runs frames of kDt until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.999f)); }

    /// Replaces the engine with a fresh one (the old one destroys its objects first), e.g. to change
    /// options or to model a restart of the game over the same storage folder.
    void RestartEngine(const engine::Engine::Options& options) {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(options);
    }
    void RestartEngine() { RestartEngine(MakeOptions()); }

    engine::Engine& engine() { return *engine_; }
    engine::ScriptedInputSource& keys() { return keys_; }
    const std::filesystem::path& storageFolder() const { return folder_.path(); }

    LogCapture log;

private:
    TempFolder folder_;
    engine::ScriptedInputSource keys_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace busgame::test
