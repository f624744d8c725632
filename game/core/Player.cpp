#include "game/core/Player.hpp"

#include <exception>

#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/StringManager.hpp"

namespace {

constexpr int kStartingCash = 1500000;
// Ownership key of the default bus: "ZORVEK" followed by its id.
constexpr const char* kDefaultBusOwnedKey = "ZORVEKJB-001";

}  // namespace

using engine::StoredSettings;

Player::Player()
    : selectedBusID(std::string(prefix) + "SelectedBusId"),
      busAccessory(std::make_shared<BusAccessoryData>()),
      settings(std::make_shared<GameSettings>()) {}

bool Player::LoadFromPlayerPref() {
    try {
        return LoadStored();
    } catch (const std::exception&) {
        // Whatever went wrong, the caller only learns that no stored player was read.
        return false;
    }
}

bool Player::LoadStored() {
    settings->Load();

    if (!StoredSettings::HasKey(StringManager::PlayerCash)) {
        cash = kStartingCash;
        StoredSettings::SetInt(StringManager::PlayerCash, kStartingCash);
        StoredSettings::SetInt(kDefaultBusOwnedKey, 1);
    }
    if (!StoredSettings::HasKey(StringManager::PlayerCash) || !StoredSettings::HasKey(StringManager::PlayerBusId)) {
        return false;
    }

    cash = StoredSettings::GetInt(StringManager::PlayerCash, 0);
    selectedBusID = StoredSettings::GetString(StringManager::PlayerBusId, "");
    const std::string accessories = StoredSettings::GetString(StringManager::PlayerAccessories, "");
    if (accessories.empty()) {
        busAccessory.reset();
        return true;
    }
    auto data = engine::JsonUtility::FromJson<BusAccessoryData>(accessories);
    if (!data) return false;
    busAccessory = std::make_shared<BusAccessoryData>(std::move(*data));
    return true;
}

void Player::SaveToPlayerPref() {
    StoredSettings::SetInt(StringManager::PlayerCash, cash);
    StoredSettings::SetString(StringManager::PlayerBusId, selectedBusID);
    StoredSettings::SetString(StringManager::PlayerAccessories,
                              busAccessory ? engine::JsonUtility::ToJson(*busAccessory) : std::string());
}

void Player::SaveToPlayerPref(const std::optional<std::string>& name) {
    StoredSettings::SetString("name", name.value_or(""));
}

void Player::SaveToPlayerPref(int amount) {
    if (amount < 0) return;
    cash = amount;
    StoredSettings::SetInt(StringManager::PlayerCash, cash);
}
