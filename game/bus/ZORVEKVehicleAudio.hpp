// The bus's sound model as the control states drive it: engine start and stop and the one-shot cues.
#pragma once

#include "engine/core/Behaviour.hpp"

/// The sound model of the bus. So far it keeps the state the control states set (engine sound on
/// or off, the fade requested on stop) and counts the one-shot cues; the engine, turbo,
/// transmission, road and body sounds come with the sound model's own parts.
class ZORVEKVehicleAudio : public engine::Behaviour {
public:
    bool engineSoundOn = false;
    /// Fade-out time asked for by the last stop; 0 before one.
    float lastStopFade = 0.0f;
    int engineStarts = 0;
    int engineStops = 0;
    int dimmerCues = 0;
    int gearChangeCues = 0;
    int handbrakeCues = 0;
    int airBrakeCues = 0;
    /// Relay clicks of the turn signals (on: the tick, off: the tock).
    int signalTikCues = 0;
    int signalTokCues = 0;
    /// Simulated engine speed, revolutions per minute.
    float m_engineRpm = 0.0f;

    /// The engine sounds fade out over `fadeSeconds`.
    void DoEngineStopAudio(float fadeSeconds);
    /// The start clip.
    void DoEngineStartAudio();
    /// Running engine sounds on or off for good.
    void TurnEngineSound(bool on);
    void DoDimmerAudio();
    void DoGearChangeAudio();
    void DoHandbrakeAudio();
    void DoAirBrakeAudio();
    /// The turn-signal relay's click at each blink.
    void DoSignalsAudio(bool on);
    float simulatedEngineRpm() const { return m_engineRpm; }
};
