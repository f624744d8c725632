// Camera modes of the vehicle camera, in the order the player cycles through them.
#pragma once

/// The vehicle camera controller exposes this as its nested `Mode`; it is announced to the
/// rest of the game by GameplayEvent::VehicleCameraChanged.
enum class VehicleCameraMode {
    SmoothFollow = 0,
    DriverView = 1,
    DeckView = 2,
    MouseOrbit = 3,
    Cinematic_01 = 4,
};
