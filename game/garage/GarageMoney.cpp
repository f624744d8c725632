/*
 * Formats whole amounts of money; 1500000 becomes "Rp. 1.500.000" in the cart whatever the
 * device's culture, while the shop text follows that culture.
 */
#include "game/garage/GarageMoney.hpp"

#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"

std::string GarageMoney::CartText(int amount) {
    return "Rp. " + engine::Format::Composite("{0:N0}", engine::Culture::Get("id-ID"), amount);
}

std::string GarageMoney::ShopText(int amount) {
    return "Rp. " + engine::Format::Number(amount, "#,##0", engine::Culture::Current());
}
