// Money texts of the garage and the shop.
#pragma once

#include <string>

/// The two ways the garage and the shop show amounts of the game's money.
class GarageMoney {
public:
    /// "Rp. " and "{0:N0}" in the "id-ID" culture: dots group thousands, a minus leads ("Rp. -75.000").
    static std::string CartText(int amount);
    /// "Rp. " and "#,##0" in the device's culture ("Rp. 1,500,000" under an English culture).
    static std::string ShopText(int amount);
};
