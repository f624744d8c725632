// One line of the garage cart and the component that shows it.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

/// A pending purchase or refund of one accessory at one mount point.
class CartItem {
public:
    enum class Type : int { Purchase = 0, Refund = 1 };

    std::string id;  ///< purchase id: accessory id, "-", container id
    Type purchaseType = Type::Purchase;
    std::string name;
    std::string priceID;
    int price = 0;     ///< added to the cart's total; negative for a refund
    std::string icon;  ///< resource path of the accessory's picture

    /// "Purchase" or "Refund".
    static const char* TypeName(Type type) { return type == Type::Purchase ? "Purchase" : "Refund"; }
};

/// The displayed line of one cart item.
class CartItemView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> modeText;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> cancelButton;  ///< nothing is bound to it

    /// Shows the item's name, type and price (as "Rp. " and the "id-ID" grouping).
    void Set(const CartItem& item);
};
