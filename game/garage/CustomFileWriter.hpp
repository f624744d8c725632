// Writes the copies of custom liveries and horns so that a copy on the device is always whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

/// A copy is written to a new file beside its place and renamed over it only once complete, so a
/// failed write or a killed process leaves the old copy as it was.
class CustomFileWriter {
public:
    /// Replaces the file at `path` with `bytes`. The new content goes to "<name>.part" in the same
    /// folder (created exclusively, never through a link), is flushed, and is then renamed over
    /// `path`; a symbolic link at `path` is itself replaced, so its target is never written. On any
    /// failure the part file is removed, `path` is untouched and the reason is returned; none on
    /// success.
    static std::optional<std::string> Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};
