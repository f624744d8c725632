// The run's horn clips by horn slot, filled from the game's sounds or the player's horn files.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

/// Horn clips by slot index; the game controller creates one on first use and keeps it for the run.
/// A slot may hold an entry without a clip (a missing resource or an unreadable file).
class PlayerAudio {
public:
    enum class FileSource { DISK = 0, RESOURCE = 1 };

    /// A finished file request: what the file gave.
    struct FileRequest {
        std::string url;
        /// The file's bytes; empty when it could not be read or is larger than kMaxFileBytes.
        std::vector<std::uint8_t> bytes;
        /// The decoded sound, none when the file is not a sound the platform decodes.
        std::shared_ptr<engine::AudioClip> audioClip;
        bool success = false;
        std::string error;
    };

    /// Horn files larger than this are not read.
    static constexpr std::uintmax_t kMaxFileBytes = 32ull * 1024 * 1024;

    PlayerAudio() = default;

    void SetAudio(int index, std::shared_ptr<engine::AudioClip> clip, const std::function<void()>& onComplete);
    /// The clip held for slot `key`, or null when none is held; a plain lookup that loads nothing.
    std::shared_ptr<engine::AudioClip> GetAudioClip(int key) const;
    void RemoveAudioClip(int key);
    bool AudioExist(int index) const;

    /// RESOURCE: stores the sound resource at once (an entry without clip when it is missing), then
    /// calls onComplete. DISK: reads the file on a later frame, through a sequence on the game
    /// controller, and stores what it gave; an empty path stores nothing and never calls onComplete.
    /// With a fallback resource, a DISK file that gives no clip stores that resource's clip instead.
    void LoadAudio(int index, const std::string& path, FileSource source, std::function<void()> onComplete,
                   const std::string& fallbackResource = "");
    /// Reads a file for listening on a later frame without storing it; fileLoaded gets the request.
    void LoadAudioTemp(const std::string& path, std::function<void(const FileRequest&)> fileLoaded);

    /// The request for "file:///" + path, made now: the bytes and the decoded clip.
    static FileRequest RequestFile(const std::string& path);

private:
    std::map<int, std::shared_ptr<engine::AudioClip>> _audiosByIndex;
};
