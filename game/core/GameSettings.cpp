#include "game/core/GameSettings.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/StringManager.hpp"
#include "game/core/Util.hpp"

namespace {

using engine::StoredSettings;

/// Reads the JSON text under key into a fresh record; none when the text is malformed.
template <class Record>
Record ReadRecord(const char* key) {
    const std::string text = StoredSettings::GetString(key, "");
    if (text.empty()) return Record{};
    if (auto record = engine::JsonUtility::FromJson<Record>(text)) return std::move(*record);
    // A broken record must not stop the rest of the load: the player's money is read after the
    // settings, and the first visit saves the player at once, so stopping here would store 0 over it.
    engine::Log::Warning(std::string("Stored settings record ") + key + " is malformed; using a fresh one");
    return Record{};
}

template <class Record>
void WriteRecord(const char* key, const Record& record) {
    StoredSettings::SetString(key, engine::JsonUtility::ToJson(record));
}

}  // namespace

GameSettings::GameSettings() { Initialize(); }

void GameSettings::Initialize() {
    gameSetting = "Initialized";
    steerID = "SW";
    steerSensitivity = 50;
    steerLeft = true;
    morningSchedule = true;
    timeCycle = true;
    rain = true;
    graphic = GetDefaultGraphicsQuality();
    shadersQuality = 1;
    shadowsQuality = GetDefaultShadowQuality();
    trafficDensity = 0;
    leftRearView = true;
    rightRearView = true;
    customLivery = BusLiveryData{};
    busPreferences = BusPreference{};
    customHorn = BusHornData{};
}

int GameSettings::GetDefaultGraphicsQuality() {
    return engine::Application::systemMemorySize() <= 1024 ? Low : Medium;
}

int GameSettings::GetDefaultShadowQuality() { return engine::Application::systemMemorySize() > 2048 ? 1 : 0; }

void GameSettings::Load() {
    using SM = StringManager;
    gameSetting = StoredSettings::GetString(SM::SettingGame, "");
    steerID = StoredSettings::GetString(SM::SettingSteerId, "SW");
    steerSensitivity = StoredSettings::GetInt(SM::SettingSteerSensitivity, 50);
    steerLeft = Util::GetPlayerPrefsBool(SM::SettingSteerLeft, true);
    morningSchedule = Util::GetPlayerPrefsBool(SM::SettingMorning, true);
    timeCycle = Util::GetPlayerPrefsBool(SM::SettingTimeCycle, true);
    rain = Util::GetPlayerPrefsBool(SM::SettingRain, true);
    leftRearView = Util::GetPlayerPrefsBool(SM::SettingLeftRearView, true);
    rightRearView = Util::GetPlayerPrefsBool(SM::SettingRightRearView, true);
    // A level beyond the ones offered is no level of the engine; the nearest offered one is taken.
    graphic = std::clamp(StoredSettings::GetInt(SM::SettingGraphic, GetDefaultGraphicsQuality()), Low, High);
    shadersQuality = StoredSettings::GetInt(SM::SettingShaders, 1);
    shadowsQuality = StoredSettings::GetInt(SM::SettingShadows, GetDefaultShadowQuality());
    trafficDensity = StoredSettings::GetInt(SM::SettingTrafficDensity, 0);

    customLivery = ReadRecord<BusLiveryData>(SM::SettingLivery);
    busPreferences = ReadRecord<BusPreference>(SM::SettingBusPreference);
    customHorn = ReadRecord<BusHornData>(SM::SettingHorn);

    Save();
    engine::QualitySettings::SetQualityLevel(graphic);
}

void GameSettings::Save() const {
    using SM = StringManager;
    StoredSettings::SetString(SM::SettingGame, gameSetting);
    StoredSettings::SetString(SM::SettingSteerId, steerID);
    StoredSettings::SetInt(SM::SettingSteerSensitivity, steerSensitivity);
    Util::SetPlayerPrefsBool(SM::SettingSteerLeft, steerLeft);
    Util::SetPlayerPrefsBool(SM::SettingMorning, morningSchedule);
    Util::SetPlayerPrefsBool(SM::SettingTimeCycle, timeCycle);
    Util::SetPlayerPrefsBool(SM::SettingRain, rain);
    StoredSettings::SetInt(SM::SettingGraphic, graphic);
    StoredSettings::SetInt(SM::SettingShaders, shadersQuality);
    StoredSettings::SetInt(SM::SettingShadows, shadowsQuality);
    WriteRecord(SM::SettingLivery, customLivery);
    WriteRecord(SM::SettingBusPreference, busPreferences);
    WriteRecord(SM::SettingHorn, customHorn);
    StoredSettings::SetInt(SM::SettingTrafficDensity, trafficDensity);
    Util::SetPlayerPrefsBool(SM::SettingLeftRearView, leftRearView);
    Util::SetPlayerPrefsBool(SM::SettingRightRearView, rightRearView);
}
