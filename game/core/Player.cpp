/*
 * Loads the player's record from the stored settings and writes it back, treating each key on its
 * own. LoadStored runs one reader per key and reports whether all were read whole. When a reader
 * meets a malformed value it notes what it made of it in an AsRead_ field, and SaveToPlayerPref
 * compares the record with that note to avoid overwriting the stored original before the player
 * changes anything.
 */
#include "game/core/Player.hpp"

#include <algorithm>
#include <climits>
#include <exception>

#include "engine/core/Log.hpp"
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

void Player::AddCash(long long amount) {
    // With cash at 2147483000, adding 1000 gives 2147484000 in 64 bits, which is held to
    // 2147483647.
    cash = static_cast<int>(std::clamp<long long>(static_cast<long long>(cash) + amount, INT_MIN, INT_MAX));
}

bool Player::LoadFromPlayerPref() {
    try {
        // Values read before an exception stay in the record; nothing is rolled back.
        return LoadStored();
    } catch (const std::exception&) {
        // Whatever went wrong, the caller only learns that no stored player was read.
        return false;
    }
}

bool Player::LoadStored() {
    settings->Load();
    // Notes from an earlier load must not hold back saves of the values read now.
    cashAsRead_.reset();
    accessoriesAsRead_.reset();

    bool whole = true;
    // The money key alone decides whether this is a first start. The starting values are stored at
    // once, yet the load still reports false.
    if (!StoredSettings::HasKey(StringManager::PlayerCash)) {
        cash = kStartingCash;
        StoredSettings::SetInt(StringManager::PlayerCash, kStartingCash);
        StoredSettings::SetInt(kDefaultBusOwnedKey, 1);
        whole = false;
    } else {
        whole = ReadCash();
    }
    // The reader stands left of && so that it runs even when an earlier one failed; the other way
    // round, short-circuiting would skip it.
    whole = ReadBusId() && whole;
    whole = ReadAccessories() && whole;
    return whole;
}

bool Player::ReadCash() {
    const char* key = StringManager::PlayerCash;
    if (auto number = StoredSettings::GetNumberAsInt(key)) {
        cash = *number;
        if (StoredSettings::KindOf(key) != engine::SettingsStore::Kind::Int) {
            engine::Log::Warning(std::string("Stored ") + key + " is not an integer; read as " + std::to_string(cash));
        }
        return true;
    }
    cash = 0;
    // A save now skips the money while it is still 0. Once 500 is earned, 500 differs from the
    // note, is stored, and the note is dropped.
    cashAsRead_ = cash;
    engine::Log::Warning(std::string("Stored ") + key + " is malformed; it is kept as stored until the money changes");
    return false;
}

bool Player::ReadBusId() {
    const char* key = StringManager::PlayerBusId;
    const auto kind = StoredSettings::KindOf(key);
    if (!kind) return false;
    // A value of another kind is treated like an empty id. On failure selectedBusID is left
    // untouched.
    const std::string id = kind == engine::SettingsStore::Kind::String ? StoredSettings::GetString(key, "") : "";
    if (id.empty()) {
        // The placeholder names no bus, so the main menu's bus preview puts the first bus in its place.
        engine::Log::Warning(std::string("Stored ") + key + " is not a bus id; the first bus is selected");
        return false;
    }
    selectedBusID = id;
    return true;
}

bool Player::ReadAccessories() {
    const char* key = StringManager::PlayerAccessories;
    const auto kind = StoredSettings::KindOf(key);
    const std::string text = kind == engine::SettingsStore::Kind::String ? StoredSettings::GetString(key, "") : "";
    if (!kind) return true;  // the record keeps what it has, as on a first start
    // Counterpart of the save, which writes an absent record as empty text.
    if (kind == engine::SettingsStore::Kind::String && text.empty()) {
        busAccessory.reset();
        return true;
    }
    BusAccessoryData data;
    if (engine::JsonUtility::FromJsonLenient(text, data)) {
        busAccessory = std::make_shared<BusAccessoryData>(std::move(data));
        return true;
    }
    busAccessory = std::make_shared<BusAccessoryData>(std::move(data));
    // The note is the JSON of what was read, not the stored text, because the save compares it
    // with freshly written JSON.
    accessoriesAsRead_ = engine::JsonUtility::ToJson(*busAccessory);
    engine::Log::Warning(std::string("Stored ") + key +
                         " is malformed; what could be read is kept, and it is kept as stored until it changes");
    return false;
}

void Player::SaveToPlayerPref() {
    if (!cashAsRead_ || cash != *cashAsRead_) {
        StoredSettings::SetInt(StringManager::PlayerCash, cash);
        cashAsRead_.reset();
    }
    StoredSettings::SetString(StringManager::PlayerBusId, selectedBusID);
    const std::string accessories = busAccessory ? engine::JsonUtility::ToJson(*busAccessory) : std::string();
    if (!accessoriesAsRead_ || accessories != *accessoriesAsRead_) {
        StoredSettings::SetString(StringManager::PlayerAccessories, accessories);
        accessoriesAsRead_.reset();
    }
}

void Player::SaveToPlayerPref(const std::optional<std::string>& name) {
    StoredSettings::SetString("name", name.value_or(""));
}

void Player::SaveToPlayerPref(int amount) {
    if (amount < 0) return;
    cash = amount;
    // An explicit amount replaces a malformed stored value even when it equals what was read, such
    // as 0.
    cashAsRead_.reset();
    StoredSettings::SetInt(StringManager::PlayerCash, cash);
}
