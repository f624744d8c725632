// The bus's sound model: engine, turbo and transmission loops, road and body sounds, and the driver's cues.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class VehicleController;
struct WheelData;
}  // namespace engine

class MachineController;
class ZORVEKVehicleStandardInput;
#include "game/core/GameplayEvent.hpp"

/// Simulates an engine speed and a gear from the driven wheels' spin and plays the engine, turbo and
/// transmission loops from them; plays the engine start and stop, the tyre, bump, drag, wind and impact
/// sounds, the reverse beeper, the horns and the one-shot cues of the controls. Every source and clip
/// is optional: a missing one skips its sound. Random draws come from the engine's one generator.
class ZORVEKVehicleAudio : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Source = engine::Ref<engine::AudioSource>;

    struct Engine {
        Source audioSource;
        Clip startAudioClip;
        Clip stopAudioClip;
        float idleRpm = 600.0f;
        float idlePitch = 0.25f;
        float idleVolume = 0.4f;
        float idleDriverVolume = 0.4f;
        float maxRpm = 6000.0f;
        float maxPitch = 1.5f;
        float maxVolume = 0.6f;
        float maxDriverVolume = 0.6f;
        float throttleRpmBoost = 500.0f;
        float throttleVolumeBoost = 0.4f;
        float throttleDriverVolumeBoost = 0.4f;
        float wheelsToEngineRatio = 16.0f;
        int gears = 5;
        float gearDownRpm = 2500.0f;
        float gearUpRpm = 5000.0f;
        float gearUpRpmRate = 5.0f;
        float gearDownRpmRate = 6.0f;
        float volumeChangeRateUp = 48.0f;
        float volumeChangeRateDown = 16.0f;
        float driverVolumeChangeRateUp = 48.0f;
        float driverVolumeChangeRateDown = 16.0f;
    };

    struct EngineExtras {
        Source turboAudioSource;
        float turboMinRpm = 3500.0f;
        float turboMaxRpm = 5500.0f;
        float turboMinPitch = 0.8f;
        float turboMaxPitch = 1.5f;
        float turboMaxVolume = 1.0f;
        bool turboRequiresThrottle = true;
        Clip turboDumpClip;
        float turboDumpMinRpm = 5000.0f;
        float turboDumpMinInterval = 2.0f;
        float turboDumpMinThrottleTime = 0.3f;
        float turboDumpVolume = 0.5f;
        /// Its enabled state is read every frame: the turbo and transmission run only while it is enabled.
        Source transmissionAudioSource;
        float transmissionMaxRatio = 0.9f;
        float transmissionMinPitch = 0.2f;
        float transmissionMaxPitch = 1.1f;
        float transmissionMinVolume = 0.1f;
        float transmissionMaxVolume = 0.2f;
    };

    struct Wheels {
        Source skidAudioSource;
        float skidMinSlip = 2.0f;
        float skidMaxSlip = 7.0f;
        /// The pitch falls as the skid grows.
        float skidMinPitch = 0.9f;
        float skidMaxPitch = 0.8f;
        float skidMaxVolume = 0.75f;
        Source offroadAudioSource;
        float offroadMinSpeed = 1.0f;
        float offroadMaxSpeed = 20.0f;
        float offroadMinPitch = 0.3f;
        float offroadMaxPitch = 2.5f;
        float offroadMinVolume = 0.3f;
        float offroadMaxVolume = 0.6f;
        Clip bumpAudioClip;
        float bumpMinForceDelta = 2000.0f;
        float bumpMaxForceDelta = 18000.0f;
        float bumpMinVolume = 0.2f;
        float bumpMaxVolume = 0.6f;
    };

    struct Impacts {
        Clip hardImpactAudioClip;
        Clip softImpactAudioClip;
        float minSpeed = 0.1f;
        float maxSpeed = 10.0f;
        float minPitch = 0.3f;
        float maxPitch = 0.6f;
        float randomPitch = 0.2f;
        float minVolume = 0.7f;
        float maxVolume = 1.0f;
        float randomVolume = 0.2f;
    };

    struct Drags {
        Source hardDragAudioSource;
        Source softDragAudioSource;
        float minSpeed = 2.0f;
        float maxSpeed = 20.0f;
        float minPitch = 0.6f;
        float maxPitch = 0.8f;
        float minVolume = 0.8f;
        float maxVolume = 1.0f;
        Clip scratchAudioClip;
        float scratchRandomThreshold = 0.02f;
        float scratchMinSpeed = 2.0f;
        float scratchMinInterval = 0.2f;
        float scratchMinPitch = 0.7f;
        float scratchMaxPitch = 1.1f;
        float scratchMinVolume = 0.9f;
        float scratchMaxVolume = 1.0f;
    };

    struct Wind {
        Source windAudioSource;
        float minSpeed = 3.0f;
        float maxSpeed = 30.0f;
        float minPitch = 0.5f;
        float maxPitch = 1.0f;
        float maxVolume = 0.5f;
    };

    struct AirBrake {
        Clip brakeAudioClip;
        float minPitch = 0.7f;
        float maxPitch = 1.1f;
        float minVolume = 0.9f;
        float maxVolume = 1.0f;
    };

    struct TurnSignal {
        Source turnSignalAudioSource;
        Clip signalTikClip;
        Clip signalTokClip;
        float minPitch = 0.7f;
        float maxPitch = 1.1f;
        float volume = 0.5f;
        float driverVolume = 0.5f;
    };

    struct ReverseSignal {
        Source reverseSignalAudioSource;
        float minPitch = 0.7f;
        float maxPitch = 1.1f;
        float minVolume = 0.3f;
        float maxVolume = 0.5f;
    };

    struct Klaxon {
        Source klaxonAudioSource;
        Clip standardKlaxonAudio;
        /// Filled when the component wakes, one slot per default horn of the catalogue.
        std::vector<Clip> customKlaxonAudio;
        float minPitch = 0.7f;
        float maxPitch = 1.1f;
        float minVolume = 0.3f;
        float maxVolume = 0.5f;
    };

    struct Dimmer {
        Clip dimmerClip;
        float dimmerVolume = 0.6f;
        float driverDimmerVolume = 0.6f;
    };

    struct Handbrake {
        Clip handbrakeClip;
        float volume = 0.6f;
    };

    /// The doors' cue, played when a door movement starts.
    struct Door {
        Clip doorClip;
        float volume = 0.6f;
    };

    struct WheelAudioData {
        float lastDownforce = 0.0f;
        float lastWheelBumpTime = 0.0f;
    };

    engine::Ref<engine::AudioSource> audioClipTemplate;
    Clip gearChangeClip;
    Engine engine;
    EngineExtras engineExtras;
    Wheels wheels;
    Impacts impacts;
    Drags drags;
    Wind wind;
    AirBrake airBrake;
    TurnSignal turnSignal;
    ReverseSignal reverseSignal;
    Klaxon klaxon;
    Dimmer dimmer;
    Handbrake handbrake;
    Door door;
    float skidRatioChangeRate = 40.0f;
    float offroadSpeedChangeRate = 20.0f;
    float offroadCutoutSpeed = 0.02f;
    float dragCutoutSpeed = 0.01f;
    float turboRatioChangeRate = 8.0f;
    float wheelsRpmChangeRateLimit = 400.0f;
    /// Called with the index after each DoKlaxonAudio(index).
    std::function<void(int)> OnKlaxonAudioIndex;



    /// Simulated engine speed (rpm), written by the engine simulation each frame; the gauges read it.
    float m_engineRpm = 0.0f;

    /// Simulated engine speed (rpm) and gear (-1 reverse, 0 neutral, 1 .. gears).
    float simulatedEngineRpm() const { return m_engineRpm; }
    int simulatedGear() const { return m_gear; }
    float simulatedWheelsRpm() const { return m_wheelsRpm; }
    float turboRatio() const { return m_turboRatio; }
    float skidRatio() const { return m_skidRatio; }
    float offroadSpeed() const { return m_offroadSpeed; }

    /// Starts the start clip; the engine loops come on 0.6 s later.
    void DoEngineStartAudio();
    /// Plays the stop clip, or without one fades the engine loops out over `time` seconds.
    void DoEngineStopAudio(float time);
    /// The engine, transmission and reverse-beeper sources on or off for good.
    void TurnEngineSound(bool on);
    /// True while the engine sounds are switched on.
    bool engineSoundOn() const;

    void DoSignalsAudio(bool on);
    void DoAirBrakeAudio();
    void DoGearChangeAudio();
    void DoDimmerAudio();
    void DoHandbrakeAudio();
    /// The doors start to move (`open`: they were open and now close).
    void DoDoorAudio(bool open);
    void DoImpactAudio();
    void DoKlaxonAudio(int index);
    void DoKlaxonAudio(const Clip& clip);

    static void StopAudio(engine::AudioSource* source);
    /// A one-shot object at `position` playing `clip`; destroyed once the clip has played.
    void PlayOneTime(const Clip& clip, engine::Vector3 position, float volume, float pitch = 1.0f);
    static void PlayOneTimeAudioSource(engine::AudioSource* source, engine::Vector3 position, float volume,
                                       float pitch);
    static void ProcessContinuousAudio(engine::AudioSource* source, float ratio, float minPitch, float maxPitch,
                                       float minVolume, float maxVolume);
    static void ProcessContinuousAudioPitch(engine::AudioSource* source, float ratio, float minPitch,
                                            float maxPitch);
    static void ProcessVolume(engine::AudioSource* source, float volume, float changeRateUp, float changeRateDown,
                              float dt);
    static void ProcessSpeedBasedAudio(engine::AudioSource* source, float speed, float cutoutSpeed, float minSpeed,
                                       float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                                       float minVolume, float maxVolume);

    /// One frame of the engine simulation from the driven wheels' mean spin (rad/s): wheel speed,
    /// gear, engine speed, and the engine loop's pitch and volume.
    void SimulateEngine(float drivenWheelsRadPerSec, float throttle, float dt);
    /// One frame of the skid and off-road sounds from the wheels' contact data.
    void ProcessTyres(const std::vector<engine::WheelData>& wheelData, float dt);
    /// The impact sound of a hit at `speed` m/s against something hard or soft, at the impact point.
    void PlayImpact(float speed, bool hard);

    /// The controller's impact position as a world position.
    engine::Vector3 ImpactPoint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine ProcessEngineStart();
    void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& e);
    void SetupCustomHorns();
    void UpdateEngine(float dt);
    void UpdateTurboAndTransmission(float dt);
    void UpdateTurboDump(float dt);
    void UpdateTyres(float dt);
    void UpdateDrag();
    void UpdateWind();
    void UpdateReverseBeeper();
    void UpdateHornKeys();
    void UpdateWheelBumps();
    float ThrottleInput() const;
    bool EngineOff() const;

    engine::Ref<engine::VehicleController> m_vehicle;
    engine::Ref<MachineController> m_machine;
    engine::Ref<ZORVEKVehicleStandardInput> m_vehicleInput;
    float m_engineThrottleRpm = 0.0f;
    float m_engineRpmDamp = 0.0f;
    float m_wheelsRpm = 0.0f;
    int m_gear = 0;
    int m_lastGear = 0;
    float m_skidRatio = 0.0f;
    float m_offroadSpeed = 0.0f;
    float m_lastScratchTime = 0.0f;
    float m_turboRatio = 0.0f;
    float m_lastTurboDumpTime = 0.0f;
    float m_lastThrottleInput = 0.0f;
    float m_lastThrottlePressedTime = 0.0f;
    std::vector<WheelAudioData> m_audioData;
    bool m_prevReverse = false;
    bool m_listening = false;
    /// The controller the impact sound was added to (compared only, never dereferenced).
    const engine::VehicleController* m_impactRegisteredOn = nullptr;
    float engineVolChangeRateDown = 0.0f;
    float engineVolChangeRateUp = 0.0f;
    float engineIdleVol = 0.0f;
    float engineMaxVol = 0.0f;
    float engineThrottleVolBoost = 0.0f;
    float signalVol = 0.0f;
    float dimmerVol = 0.0f;
};
