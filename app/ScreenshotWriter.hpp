// The runner's listener of the game's screenshots: stores each picture as a PNG file and reports back.
#pragma once

#include <filesystem>
#include <ostream>

#include "game/core/GameplayEvent.hpp"

/// Listens to `GameplayEvent::ScreenshotTaken` while it lives. Each picture goes to
/// `<folder>/Screenshot_<date>_<time>.png` (a "_2", "_3", ... suffix when that name is taken); the
/// path is printed and the game is told `Success`. When the folder cannot be made or the file not
/// written, it prints why and tells the game `Error`; the game goes on either way.
class ScreenshotWriter {
public:
    ScreenshotWriter(std::filesystem::path folder, std::ostream& out);
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Pictures stored so far.
    int written() const { return written_; }

    void OnScreenshotTaken(const GameplayEvent::ScreenshotTaken& message);

private:
    /// Writes the PNG bytes; empty on success, else why not.
    std::string Store(const std::vector<std::uint8_t>& png, std::filesystem::path& path) const;

    std::filesystem::path folder_;
    std::ostream& out_;
    int written_ = 0;
};
