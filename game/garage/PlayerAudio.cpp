/*
 * Fills a map of horn clips by slot and reads horn files for it. Resource clips are stored at
 * once, while files are read by a routine hosted on the game controller, a frame later at the
 * earliest. Both ways end in SetAudio, which stores the clip before it reports completion.
 * Listening to a file uses the same reader but hands the result to the caller and leaves the slots
 * alone.
 */
#include "game/garage/PlayerAudio.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/GameController.hpp"

namespace {

// The file routines keep their arguments in the coroutine frame; the cache they fill is the game
// controller's, which outlives every sequence the controller hosts.
engine::Routine LoadFileFromDisk(PlayerAudio* audio, int index, std::string filePath,
                                 std::function<void()> onComplete, std::string fallbackResource) {
    co_await engine::NextFrame{};
    PlayerAudio::FileRequest request = PlayerAudio::RequestFile(filePath);
    if (!request.success) {
        engine::Log::Warning("PlayerAudio: " + request.url + ": " + request.error);
        // A damaged custom horn leaves the slot's default sounding rather than a silent horn.
        if (!fallbackResource.empty()) request.audioClip = engine::AudioClip::Load(fallbackResource);
    }
    // Runs on failure too, so onComplete fires either way. With no fallback resource the slot then
    // holds a null clip.
    audio->SetAudio(index, request.audioClip, onComplete);
}

engine::Routine LoadFileForListening(std::string filePath, std::function<void(const PlayerAudio::FileRequest&)> done) {
    co_await engine::NextFrame{};
    const PlayerAudio::FileRequest request = PlayerAudio::RequestFile(filePath);
    // The request is passed on whether it succeeded or not, so the receiver must check success
    // before using the clip.
    if (done) done(request);
}

// Returns false when there is no controller to host the routine or when the controller does not
// start it.
bool StartOnController(engine::Routine routine) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        engine::Log::Error("PlayerAudio: no game controller to read horn files");
        return false;
    }
    return static_cast<bool>(controller->StartRoutine(std::move(routine)));
}

}  // namespace

void PlayerAudio::SetAudio(int index, std::shared_ptr<engine::AudioClip> clip, const std::function<void()>& onComplete) {
    // Stored before the callback, so onComplete can already fetch the clip with GetAudioClip.
    _audiosByIndex[index] = std::move(clip);
    if (onComplete) onComplete();
}

std::shared_ptr<engine::AudioClip> PlayerAudio::GetAudioClip(int key) const {
    const auto it = _audiosByIndex.find(key);
    return it == _audiosByIndex.end() ? nullptr : it->second;
}

void PlayerAudio::RemoveAudioClip(int key) { _audiosByIndex.erase(key); }

// Tests for an entry, not for a clip: a slot whose load ended in a null clip counts as existing,
// though GetAudioClip returns null for it.
bool PlayerAudio::AudioExist(int index) const { return _audiosByIndex.count(index) != 0; }

// For RESOURCE, onComplete has run by the time this returns; for a file it comes later. An empty
// file path changes no slot and never calls onComplete.
void PlayerAudio::LoadAudio(int index, const std::string& path, FileSource source, std::function<void()> onComplete,
                            const std::string& fallbackResource) {
    if (source == FileSource::RESOURCE) {
        SetAudio(index, engine::AudioClip::Load(path), onComplete);
    } else if (!path.empty()) {
        StartOnController(LoadFileFromDisk(this, index, path, std::move(onComplete), fallbackResource));
    }
    engine::Resources::UnloadUnusedAssets();
}

void PlayerAudio::LoadAudioTemp(const std::string& path, std::function<void(const FileRequest&)> fileLoaded) {
    if (path.empty()) return;
    StartOnController(LoadFileForListening(path, std::move(fileLoaded)));
}

PlayerAudio::FileRequest PlayerAudio::RequestFile(const std::string& path) {
    FileRequest request;
    request.url = "file:///" + path;
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so a bad path
    // ends here as an ordinary error.
    if (!std::filesystem::is_regular_file(path, error)) {
        request.error = "not a readable file";
        return request;
    }
    const auto size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so a huge file costs no memory. A file
    // of exactly kMaxFileBytes still passes.
    if (error || size > kMaxFileBytes) {
        request.error = "too large for a horn";
        return request;
    }
    std::ifstream in(path, std::ios::binary);
    request.bytes.resize(static_cast<std::size_t>(size));
    // A read that yields fewer bytes than the measured size counts as a failure, so partial bytes
    // are never handed on.
    if (!in.read(reinterpret_cast<char*>(request.bytes.data()), static_cast<std::streamsize>(size))) {
        request.bytes.clear();
        request.error = "not a readable file";
        return request;
    }
    request.audioClip = engine::AudioClip::Decode(path, &request.error);
    request.success = request.audioClip != nullptr;
    // Bytes are kept only beside a decoded clip; a failed request carries just its url and error.
    if (!request.success) request.bytes.clear();
    return request;
}
