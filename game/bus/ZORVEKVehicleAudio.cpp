/*
 * Records sound requests as counters and engine-sound state; these methods play no clip
 * themselves. Starting the engine only counts, while stopping it also stores the fade time and
 * clears `engineSoundOn`.
 */
#include "game/bus/ZORVEKVehicleAudio.hpp"

void ZORVEKVehicleAudio::DoEngineStopAudio(float fadeSeconds) {
    lastStopFade = fadeSeconds;
    engineSoundOn = false;
    ++engineStops;
}

void ZORVEKVehicleAudio::DoEngineStartAudio() { ++engineStarts; }

void ZORVEKVehicleAudio::TurnEngineSound(bool on) { engineSoundOn = on; }

void ZORVEKVehicleAudio::DoDimmerAudio() { ++dimmerCues; }

void ZORVEKVehicleAudio::DoGearChangeAudio() { ++gearChangeCues; }

void ZORVEKVehicleAudio::DoHandbrakeAudio() { ++handbrakeCues; }

void ZORVEKVehicleAudio::DoAirBrakeAudio() { ++airBrakeCues; }

// The conditional yields the counter itself, so exactly one of the two goes up per call.
void ZORVEKVehicleAudio::DoSignalsAudio(bool on) { ++(on ? signalTikCues : signalTokCues); }
