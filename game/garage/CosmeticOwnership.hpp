// What the custom windows ask of the player's accessory record: whether a purchase id is owned.
#pragma once

#include <string>

class Player;

/// Lookups on the selected bus of the game controller's player.
class CosmeticOwnership {
public:
    static Player* ThePlayer();
    /// The player's model of the selected bus lists the purchase id.
    static bool IsOwned(const std::string& purchaseID);
};
