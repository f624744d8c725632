// What the custom windows ask of the player's accessory record: ownership and the look saved for a purchase id.
#pragma once

#include <string>
#include <utility>

#include "engine/math/Color.hpp"

class Player;

/// Lookups on the selected bus of the game controller's player.
class CosmeticOwnership {
public:
    static Player* ThePlayer();
    /// The player's model of the selected bus lists the purchase id.
    static bool IsOwned(const std::string& purchaseID);
    /// The saved colour of an owned purchase id, else the accessory's default colour.
    static engine::Color ShownColor(const std::string& purchaseID);
    /// The saved text and colour of an owned purchase id, else the accessory's defaults.
    static std::pair<std::string, engine::Color> ShownText(const std::string& purchaseID);
};
