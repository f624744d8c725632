// Names shared across the game: stored-settings keys, animator parameters and scene object names.
#pragma once

/// Constant names only; the values are what the stored settings, animators and scenes carry.
struct StringManager {
    // Keys of the game settings record.
    static constexpr const char* SettingGame = "sGameSetting";
    static constexpr const char* SettingSteerId = "sSteerId";
    static constexpr const char* SettingSteerSensitivity = "sSensitivity";
    static constexpr const char* SettingSteerLeft = "sSteerLeft";
    static constexpr const char* SettingMorning = "sMorning";
    static constexpr const char* SettingTimeCycle = "sTimeCycle";
    static constexpr const char* SettingRain = "sRain";
    static constexpr const char* SettingGraphic = "sGraphic";
    static constexpr const char* SettingShaders = "sShaders";
    static constexpr const char* SettingShadows = "sShadows";
    static constexpr const char* SettingLivery = "sLiveries";
    static constexpr const char* SettingBusPreference = "sBusPrefs";
    static constexpr const char* SettingHorn = "sHorns";
    static constexpr const char* SettingTrafficDensity = "sTrafficDensity";
    static constexpr const char* SettingLeftRearView = "sLeftRearView";
    static constexpr const char* SettingRightRearView = "sRightRearView";

    // Keys of the player record.
    static constexpr const char* PlayerCash = "cash";
    static constexpr const char* PlayerBusId = "busId";
    static constexpr const char* PlayerAccessories = "Accessories";
    /// Separates the accessory id from the container id in a purchase id.
    static constexpr char PlayerAccessorySeparator = '-';

    /// Stored integer set to 1 when a custom livery changes.
    static constexpr const char* LiveryChanged = "liveryChanged";
    /// Switch state of the touch-input rig for zone steering.
    static constexpr const char* RigStateTouchZone = "TouchZone";

    // Animator parameters of passengers and the walking driver.
    static constexpr const char* PassengerAnimationIdleRandom = "idle_random";
    static constexpr const char* PassengerAnimationWaving = "waving";
    static constexpr const char* PassengerAnimationWalkBlend = "walk_blend";
    static constexpr const char* PassengerAnimationMoveSpeed = "moveSpeed";
    static constexpr const char* PassengerAnimationGetOn = "getOn";
    static constexpr const char* PassengerAnimationGetOff = "getOff";

    /// Name of the scene object that holds the traffic cars.
    static constexpr const char* GOTrafficCarsContainer = "TrafficCarsContainer";
};
