// The player and settings records loaded from stored settings of any kind and content: a stored player
// that loads saves and loads back the same, a broken record never costs the money or the accessories
// stored beside it, and the settings saved by a load load back equal.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "FuzzCheck.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/Player.hpp"
#include "game/core/StringManager.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;
using engine::StoredSettings;
using SM = StringManager;

const char* const kKeys[] = {
    SM::PlayerCash, SM::PlayerBusId, SM::PlayerAccessories, SM::SettingGame, SM::SettingSteerId,
    SM::SettingSteerSensitivity, SM::SettingSteerLeft, SM::SettingMorning, SM::SettingTimeCycle, SM::SettingRain,
    SM::SettingGraphic, SM::SettingShaders, SM::SettingShadows, SM::SettingLivery, SM::SettingBusPreference,
    SM::SettingHorn, SM::SettingTrafficDensity, SM::SettingLeftRearView, SM::SettingRightRearView,
};

// Each key absent, or holding an int, a float or a text, as a damaged or older store may.
void StoreAnything(FuzzedDataProvider& in) {
    for (const char* key : kKeys) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: break;
            case 1: StoredSettings::SetInt(key, in.ConsumeIntegral<int>()); break;
            case 2: StoredSettings::SetFloat(key, busgame::fuzz::AnyFloat(in)); break;
            default: StoredSettings::SetString(key, in.ConsumeRandomLengthString(400)); break;
        }
    }
}

std::string Accessories(const Player& p) {
    return p.busAccessory ? engine::JsonUtility::ToJson(*p.busAccessory) : std::string("<none>");
}

std::string Settings(const GameSettings& s) {
    return s.gameSetting + '\n' + s.steerID + '\n' + std::to_string(s.steerSensitivity) + '\n' +
           std::to_string(s.steerLeft) + std::to_string(s.morningSchedule) + std::to_string(s.timeCycle) +
           std::to_string(s.rain) + std::to_string(s.leftRearView) + std::to_string(s.rightRearView) + '\n' +
           std::to_string(s.graphic) + ' ' + std::to_string(s.shadersQuality) + ' ' +
           std::to_string(s.shadowsQuality) + ' ' + std::to_string(s.trafficDensity) + '\n' +
           engine::JsonUtility::ToJson(s.customLivery) + '\n' + engine::JsonUtility::ToJson(s.busPreferences) +
           '\n' + engine::JsonUtility::ToJson(s.customHorn);
}

Player* NewPlayer() { return engine::GameObject::Create("GameController")->AddComponent<Player>(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    FuzzedDataProvider in(data, size);
    // Nothing is written to a file; the data path points into the temporary folder all the same.
    static const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("busgame-fuzz-player-" + std::to_string(::getpid()));
    engine::Engine::Options options;
    options.storageFolder = storage;
    options.inMemoryStore = true;
    engine::Engine engine(options);
    StoreAnything(in);

    const bool hadCash = StoredSettings::HasKey(SM::PlayerCash);
    const int storedCash = StoredSettings::GetInt(SM::PlayerCash, -1);
    const bool cashIsInt = StoredSettings::GetInt(SM::PlayerCash, 1) == storedCash && storedCash != -1;
    const std::string storedAccessories = StoredSettings::GetString(SM::PlayerAccessories, "");
    const auto accessories = engine::JsonUtility::FromJson<BusAccessoryData>(storedAccessories);

    Player* first = NewPlayer();
    const bool loaded = first->LoadFromPlayerPref();
    const std::string what = "cash " + std::to_string(storedCash) + " accessories \"" +
                             Printable(storedAccessories) + "\"";
    if (hadCash && cashIsInt && StoredSettings::HasKey(SM::PlayerBusId))
        Check(first->cash == storedCash, "stored money is loaded whatever the other records hold", what);
    if (loaded && accessories)
        Check(Accessories(*first) == engine::JsonUtility::ToJson(*accessories),
              "stored accessories are loaded whatever the other records hold", what);
    Check(first->settings != nullptr, "the settings are never null");

    // What a load gave, saved and loaded by a fresh record, is the same again.
    first->SaveToPlayerPref();
    Player* second = NewPlayer();
    const bool reloaded = second->LoadFromPlayerPref();
    // A malformed value is kept as stored until the player changes it, so only a whole load must stay whole.
    Check(!loaded || reloaded, "a player read whole saves and loads back whole", what);
    Check(second->cash == first->cash && second->selectedBusID == first->selectedBusID,
          "a saved player loads back with its money and bus", what);
    Check(Accessories(*second) == Accessories(*first), "a saved player loads back with its accessories", what + "\n" + Accessories(*first) + "\n" +
          Accessories(*second));
    Check(Settings(*second->settings) == Settings(*first->settings), "saved settings load back equal",
          Printable(Settings(*first->settings)) + "\n" + Printable(Settings(*second->settings)));
    return 0;
}
