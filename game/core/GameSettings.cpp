#include "game/core/GameSettings.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/StringManager.hpp"
#include "game/core/Util.hpp"

namespace {

using engine::StoredSettings;

/// Reads the JSON text under key, a record holding one list, entry by entry. An entry that is not a
/// whole record of its kind is left out with a warning and the others are kept, so one damaged
/// entry costs only itself. `asRead` gets the JSON of what was read when the text was not read
/// whole (and is cleared when it was): the stored text stays as it is until the record changes.
template <class Record, class Entry>
Record ReadListRecord(const char* key, const char* listKey, std::vector<Entry> Record::*list,
                      std::optional<std::string>& asRead) {
    namespace json = engine::json_detail;
    asRead.reset();
    Record record{};
    const std::string text = StoredSettings::GetString(key, "");
    if (text.empty()) return record;
    const auto document = json::Parse(text);
    const json::Json* entries = nullptr;
    if (document && document->is_object()) {
        const auto found = document->find(listKey);
        if (found == document->end() || found->is_null()) return record;
        if (found->is_array()) entries = &*found;
    }
    if (entries == nullptr) {
        // A broken record must not stop the rest of the load: the player's money is read after the
        // settings, and the first visit saves the player at once, so stopping here would store 0 over it.
        engine::Log::Warning(std::string("Stored settings record ") + key +
                             " is malformed; it is kept as stored until it changes");
        asRead = engine::JsonUtility::ToJson(record);
        return record;
    }
    bool whole = true;
    std::size_t position = 0;
    for (const auto& item : *entries) {
        Entry entry{};
        if (item.is_object() && json::Read(item, entry, json::Style::Utility)) {
            (record.*list).push_back(std::move(entry));
        } else {
            engine::Log::Warning(std::string("Stored settings record ") + key + " has a malformed entry at " +
                                 std::to_string(position) + "; it is left out and the rest is kept");
            whole = false;
        }
        ++position;
    }
    if (!whole) asRead = engine::JsonUtility::ToJson(record);
    return record;
}

/// Writes record under key, unless it is still the record that a damaged text was read as.
template <class Record>
void WriteRecord(const char* key, const Record& record, std::optional<std::string>& asRead) {
    std::string text = engine::JsonUtility::ToJson(record);
    if (asRead && text == *asRead) return;
    asRead.reset();
    StoredSettings::SetString(key, std::move(text));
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
    liveryAsRead_.reset();
    busPreferencesAsRead_.reset();
    hornAsRead_.reset();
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

    customLivery = ReadListRecord(SM::SettingLivery, "liveryList", &BusLiveryData::liveryList, liveryAsRead_);
    busPreferences =
        ReadListRecord(SM::SettingBusPreference, "busPrefList", &BusPreference::busPrefList, busPreferencesAsRead_);
    customHorn = ReadListRecord(SM::SettingHorn, "busHornModelList", &BusHornData::busHornModelList, hornAsRead_);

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
    WriteRecord(SM::SettingLivery, customLivery, liveryAsRead_);
    WriteRecord(SM::SettingBusPreference, busPreferences, busPreferencesAsRead_);
    WriteRecord(SM::SettingHorn, customHorn, hornAsRead_);
    StoredSettings::SetInt(SM::SettingTrafficDensity, trafficDensity);
    Util::SetPlayerPrefsBool(SM::SettingLeftRearView, leftRearView);
    Util::SetPlayerPrefsBool(SM::SettingRightRearView, rightRearView);
}
