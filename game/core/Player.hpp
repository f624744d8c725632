// The player's record: money, selected bus, per-bus accessory data and the settings.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "game/core/BusAccessoryData.hpp"
#include "game/core/GameSettings.hpp"

/// A component on the persistent game controller's object. It is loaded from the stored
/// settings once per process by the title flow and saved whenever the shop, garage, cart or
/// side jobs change it, and whenever money is earned or spent on a route (GameMode::KeepMoney).
class Player : public engine::Behaviour {
public:
    /// The player's money; 0 until loaded.
    int cash = 0;
    /// Id of the selected bus. A new record holds a placeholder that names no catalogue bus
    /// ("ZORVEK_SelectedBusId"); the main menu's bus preview replaces it by the first bus.
    std::string selectedBusID;
    /// Bought accessories and their cosmetics per bus; may be absent (nullptr) after a load
    /// that found an empty "Accessories" text.
    std::shared_ptr<BusAccessoryData> busAccessory;
    /// The settings; never null. Shared so that menus may keep hold of it.
    std::shared_ptr<GameSettings> settings;

    Player();

    /// Adds amount to the money (a negative amount takes it), summed in 64 bits and held to the
    /// int range, so no sum wraps round to the other end.
    void AddCash(long long amount);

    /// Loads the settings, then the player: true when a stored player ("cash" and "busId")
    /// was read whole. On the first start of an installation stores "cash" = 1500000 and owns
    /// the default bus ("ZORVEKJB-001" = 1). Never fails outward, and each key is read on its
    /// own, so a missing or malformed one costs nothing of the others:
    /// - "cash" of another kind is taken when it holds a number (rounded, clamped to the int
    ///   range); otherwise the money reads 0, with a warning;
    /// - an absent, empty or non-text "busId" keeps the placeholder, which the main menu replaces
    ///   by the first catalogue bus;
    /// - a malformed "Accessories" keeps what can be read of it, with a warning.
    /// A malformed "cash" or "Accessories" is not saved over until the player changes that value.
    bool LoadFromPlayerPref();

    /// Stores "cash", "busId" and "Accessories" (the JSON of `busAccessory`, empty when absent);
    /// "cash" and "Accessories" are skipped while they still hold what was read from a malformed
    /// stored value.
    void SaveToPlayerPref();
    /// Stores name (empty text when absent) under "name".
    void SaveToPlayerPref(const std::optional<std::string>& name);
    /// Sets the money and stores "cash" when amount is 0 or more; otherwise does nothing.
    void SaveToPlayerPref(int amount);

private:
    static constexpr const char* prefix = "ZORVEK_";

    bool LoadStored();
    bool ReadCash();
    bool ReadBusId();
    bool ReadAccessories();

    // What a malformed stored value was read as; while the record still holds it, the stored
    // value is left alone.
    std::optional<int> cashAsRead_;
    std::optional<std::string> accessoriesAsRead_;
};
