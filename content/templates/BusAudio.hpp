// The bus template's sounds: the sources and clips of its sound model.
#pragma once

namespace engine {
class GameObject;
}

class ZORVEKVehicleAudio;

/// Puts the sound model's sources on children of the bus ("Sounds/..." clips): the engine,
/// transmission, turbo, tyre, off-road, drag, wind, turn-signal, reverse-beeper and horn sources and
/// the inactive one-shot template, and gives the model its one-shot clips. The engine, transmission
/// and beeper sources start disabled: the engine start switches them on. The player hears their own
/// bus wherever the camera is, so its sources are not attenuated by distance (spatial blend 0).
class BusAudio {
public:
    static void Build(engine::GameObject& root, ZORVEKVehicleAudio& audio);
};
