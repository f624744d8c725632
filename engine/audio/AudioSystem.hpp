// The audio state of one engine: its sources and listeners, the global pause, and recording on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.hpp"

namespace engine {

class AudioListener;
class AudioRecorder;
class AudioSource;
class Engine;

/// Installed on the current engine on first use; its audio step advances every source once a frame.
/// Samples are made only while a recording runs: then each frame's length of the listener's mix is
/// rendered by the mixer (made on the first recording) and written out. Without one, mixing costs nothing.
class AudioSystem {
public:
    struct Recording {
        std::filesystem::path path;
        float seconds = 0.0f;
        /// False when the file could not be written to the end.
        bool complete = true;
        /// The loudest sample (full scale 1) and how many samples reached full scale.
        float peak = 0.0f;
        long long fullScaleSamples = 0;
        /// The output limiter over the recording: its deepest gain reduction (dB) and how long it acted.
        float limiterMaxReductionDb = 0.0f;
        float limitedSeconds = 0.0f;
    };

    /// The current engine's system, installed on it when it has none.
    static AudioSystem& Current();
    /// The current engine's system, or null when none is installed.
    static AudioSystem* TryCurrent();
    static void Install(Engine& engine);

    AudioSystem() = default;
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool paused = false;
    float masterVolume = 1.0f;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

    /// Starts writing what the listener hears to a 44.1 kHz stereo WAV file. False, with the reason in
    /// `error`, when the file cannot be written or no mixer can be had; a running recording is kept.
    bool StartRecording(const std::filesystem::path& path, std::string* error = nullptr);
    bool isRecording() const { return recorder_ != nullptr; }
    /// Ends the recording and says where it went and how long it is; none when none ran.
    std::optional<Recording> StopRecording();

    /// One frame: renders dt of the mix while recording, then advances every playing source by dt.
    void Step(float dt);

    /// The listener in use (the first active and enabled), or null.
    AudioListener* listener() const;
    /// The voices sounding now, as the mixer would be handed them.
    std::vector<AudioMixer::Voice> CollectVoices() const;
    /// A delayed voice that starts within the next `horizon` seconds, `delay` from now.
    struct PendingVoice {
        AudioMixer::Voice voice;
        float delay = 0.0f;
    };
    AudioMixer::Listener ListenerState() const;

private:
    void AddVoices(const AudioSource& source, std::vector<AudioMixer::Voice>& out,
                   std::vector<PendingVoice>* pending = nullptr, float horizon = 0.0f) const;
    void RenderFrame(float dt);

    Engine* owner_ = nullptr;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::vector<float> block_;
    std::vector<float> segment_;
    double pendingFrames_ = 0.0;
};

}  // namespace engine
