// Where the player's own livery and horn files go under the storage folder, and the checks a picked file passes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Texture2D;
}  // namespace engine

/// A picked file is outside input. The names of the copies are built here from a catalogue bus id
/// and a slot, never from the picked name; only an extension of an allow-list (compared without
/// regard to letter case) is taken from the picked name.
class CustomFiles {
public:
    /// Longest side of a livery image the garage takes.
    static constexpr int kMaxLiverySide = 4096;
    /// Largest picked file read into memory.
    static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;

    /// The extension of the picked path's file name in lower case with its dot, when it is one of
    /// ".png", ".jpg", ".jpeg"; otherwise none.
    static std::optional<std::string> LiveryExtension(const std::string& pickedPath);
    /// The same for the sound files the clip decoder reads: ".wav", ".flac", ".ogg", ".oga", ".mp3",
    /// ".aif", ".aiff".
    static std::optional<std::string> HornExtension(const std::string& pickedPath);
    /// Whether the id names a bus of the catalogue.
    static bool IsCatalogueBus(const std::string& busId);

    /// "<storage>/livery/".
    static std::filesystem::path LiveryFolder();
    /// "<storage>/horn/<bus id>/", or none when the id is no catalogue bus.
    static std::optional<std::filesystem::path> HornFolder(const std::string& busId);
    /// The stored livery copy a record names: only "<bus id>.png" or "<bus id>.jpg" of a catalogue bus.
    static std::optional<std::filesystem::path> LiveryCopy(const std::string& busId, const std::string& liveryName);
    /// The stored horn copy a record names: only "Horn-00<slot><allowed extension>" of a catalogue bus.
    static std::optional<std::filesystem::path> HornCopy(const std::string& busId, int slot, const std::string& fileName);

    /// The bytes of a regular file of at most kMaxFileBytes; none otherwise (with `why`).
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::string* why);
    /// A texture decoded from a PNG or JPEG file of at most kMaxLiverySide a side; none otherwise.
    static std::shared_ptr<engine::Texture2D> LoadLivery(const std::string& path, std::string* why);
    /// A clip decoded from a sound file with an allowed extension; none otherwise.
    static std::shared_ptr<engine::AudioClip> LoadHorn(const std::string& path, std::string* why);
};
