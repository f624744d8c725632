// Remote configuration and network watch; so far only the flag that lets the game states set the clock.
#pragma once

/// The remote-configuration service. Only its network flag exists so far.
class RemoteConfigManager {
public:
    /// The device has a network connection; while it is false the game states leave the time
    /// scale alone.
    static inline bool GameTime = true;
};
