// Every player setting with the custom liveries, horns and per-bus driver preferences.
#pragma once

#include <optional>
#include <string>

#include "game/core/BusHornData.hpp"
#include "game/core/BusLiveryData.hpp"
#include "game/core/BusPreference.hpp"

/// A plain record kept in the stored settings, one key per field (see `StringManager`).
/// Booleans are stored as 1 and 0; the three cosmetic records as JSON texts.
class GameSettings {
public:
    // Indices of the engine's graphics quality levels.
    static constexpr int Low = 1;
    static constexpr int Medium = 3;
    static constexpr int High = 5;

    std::string gameSetting;
    std::string steerID;
    int steerSensitivity = 0;
    bool steerLeft = false;
    bool morningSchedule = false;
    bool timeCycle = false;
    bool rain = false;
    int graphic = 0;
    int shadersQuality = 0;
    int shadowsQuality = 0;
    int trafficDensity = 0;
    bool leftRearView = false;
    bool rightRearView = false;
    BusLiveryData customLivery;
    BusPreference busPreferences;
    BusHornData customHorn;

    /// Makes a record with the new-record values (`Initialize`).
    GameSettings();

    /// Sets every field to its new-record value.
    void Initialize();

    /// `Low` on a device with at most 1024 MB of system memory, else `Medium`.
    static int GetDefaultGraphicsQuality();
    /// 1 on a device with more than 2048 MB of system memory, else 0.
    static int GetDefaultShadowQuality();

    /// Reads every key (a missing key gives its default, a missing or empty JSON text an empty
    /// record), writes them all back and applies the graphics quality level. A damaged list record
    /// keeps the entries that read whole (none when the text is no JSON), with a warning, and its
    /// stored text is not written over until the record changes.
    void Load();

    /// Writes every key (a damaged list record only once it has changed).
    void Save() const;

private:
    // The JSON of a list record as read from a damaged text; none once the stored text is the record's.
    mutable std::optional<std::string> liveryAsRead_;
    mutable std::optional<std::string> busPreferencesAsRead_;
    mutable std::optional<std::string> hornAsRead_;
};
