// The garage cart: pending accessory purchases and refunds, queued cosmetics, the total and the checkout.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/BusAccessoryData.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/CartItem.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class GarageTabs;

/// Hears the accessory tab's lines and the custom windows' cosmetics through the event bus and
/// holds them, for the player's selected bus, until a checkout records them or an undo drops them.
/// Lines keep the order they came in; a purchase id has at most one line and a container at most
/// one queued text, colour and strobe triple.
class Cart : public engine::Behaviour {
public:
    /// Makes the displayed line of one item under a parent; authored with the garage screen.
    using ItemViewBuilder = std::function<CartItemView*(engine::Transform* parent)>;

    int totalCost = 0;
    std::vector<engine::Ref<engine::Text>> costText;
    engine::Ref<engine::GameObject> cartPopup;
    engine::Ref<engine::GameObject> contentParent;
    ItemViewBuilder cartItemViewTemplate;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<GarageTabs> garageTabs;
    engine::Ref<engine::Button> emptyCartButton;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Adds a line (ignored when its purchase id already has one) or removes the line of a purchase
    /// id, then recomputes the total and the buttons. A purchase line with a negative price or a
    /// refund line with a positive one is refused with a log line: a price missing from the price
    /// list must not pay the player for a purchase.
    void UpdateCart(const UIEvent::CartUpdate& e);
    /// Queues each cosmetic present under its container id, replacing what that container held.
    void AddCosmeticQueue(const UIEvent::AccessoryCosmeticQueue& e);
    void RemoveCosmeticQueue(const UIEvent::CosmeticQueueRemoval& e);
    void UpdatePriceText();
    void UpdatePurchaseButton();

    /// The line of a purchase id, or null.
    std::shared_ptr<CartItem> GetCartItem(const std::string& id) const;
    bool IsEmpty() const { return items_.empty(); }
    /// The lines in the order they came in.
    std::vector<std::shared_ptr<CartItem>> Items() const;

    /// Asks for confirmation, showing the total, before the checkout.
    void ConfirmCheckout();
    /// Charges the total (refused with a popup when the money does not reach it), records the
    /// purchases, refunds and cosmetics for the selected bus, saves the player and empties the cart.
    void Checkout();
    /// Asks for confirmation before undoing every pending change.
    void ConfirmCancelModification();
    /// Unticks every purchased item and reticks every refunded one, then empties the cart.
    void CancelModification();
    void ResetCart();
    void CloseCart();

    /// The queued cosmetics, for the windows and the tests.
    const std::vector<std::pair<std::string, BusAccessoryText::CustomText>>& QueuedTexts() const { return texts_; }
    const std::vector<std::pair<std::string, BusAccessoryColor::CustomColor>>& QueuedColors() const { return colors_; }
    const std::vector<std::pair<std::string, BusStrobeColor::CustomColor>>& QueuedStrobes() const { return strobes_; }

private:
    struct Line {
        std::shared_ptr<CartItem> item;
        engine::Ref<engine::GameObject> view;
    };

    void SaveAccessories(const std::string& busID, const std::vector<std::string>& purchased,
                         const std::vector<std::string>& removed);
    void UpdateCheckedIcon();
    static void RemoveAccessoryCosmetic(const std::string& purchaseID, BusAccessoryText* texts,
                                        BusAccessoryColor* colors, BusStrobeColor* strobes);
    void SaveAccessoryCosmetic(const std::string& busID, BusAccessoryData& data);
    void AddLine(const std::shared_ptr<CartItem>& cartItem);
    void RemoveLine(const std::string& id);

    std::vector<Line> items_;
    std::vector<std::pair<std::string, BusAccessoryText::CustomText>> texts_;
    std::vector<std::pair<std::string, BusAccessoryColor::CustomColor>> colors_;
    std::vector<std::pair<std::string, BusStrobeColor::CustomColor>> strobes_;
};
