/*
 * Fills a cart line's name, type and price labels, skipping any label that is not set.
 */
#include "game/garage/CartItem.hpp"

#include "engine/ui/Text.hpp"
#include "game/garage/GarageMoney.hpp"

void CartItemView::Set(const CartItem& item) {
    if (nameText) nameText->SetText(item.name);
    if (modeText) modeText->SetText(CartItem::TypeName(item.purchaseType));
    if (costText) costText->SetText(GarageMoney::CartText(item.price));
}
