/*
 * Collects pending accessory purchases and refunds as lines and queued cosmetics keyed by
 * container, then either records them in the player's data or undoes them. Events bring lines and
 * cosmetics in, and each accepted change recomputes the total from the lines. The buy button goes
 * through a popup to Checkout, which writes the accessory data, charges the total and announces
 * the new state. The empty button goes through another popup to CancelModification, which sends
 * toggle events instead of saving. Both paths end in ResetCart, so whatever needs the lines,
 * queues or total must run before it.
 */
#include "game/garage/Cart.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/garage/AccessorySubMenu.hpp"
#include "game/garage/GarageMoney.hpp"
#include "game/garage/GarageTabs.hpp"

namespace {

// The container id of a purchase id: its second "-" piece.
std::string ContainerOf(const std::string& purchaseID) {
    // For "A1-C2-9" the dashes are at 2 and 5, so the piece starts at 3 and has 5 - 2 - 1 = 2
    // characters: "C2". For "A1-C2" there is no second dash and the rest of the string is taken,
    // again "C2". An id without a dash gives "".
    const auto dash = purchaseID.find('-');
    if (dash == std::string::npos) return "";
    const auto next = purchaseID.find('-', dash + 1);
    return purchaseID.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
}

// Keeps at most one record per container: a second record for the same container overwrites the
// first in place, even when its purchase id names another accessory. Records whose purchase id has
// no dash share the key "".
template <class T>
void Enqueue(std::vector<std::pair<std::string, T>>& queue, const T& record) {
    const std::string key = ContainerOf(record.purchaseID);
    auto it = std::find_if(queue.begin(), queue.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != queue.end()) {
        it->second = record;
    } else {
        queue.emplace_back(key, record);
    }
}

template <class T>
void Dequeue(std::vector<std::pair<std::string, T>>& queue, const std::string& key) {
    std::erase_if(queue, [&](const auto& entry) { return entry.first == key; });
}

// Erases the first record with the purchase id and leaves the list alone when there is none. T
// appears in no parameter, so it cannot be deduced and callers must name both types.
template <class List, class T>
void RemoveFirst(List& list, const std::string& purchaseID) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& entry) { return entry.purchaseID == purchaseID; });
    if (it != list.end()) list.erase(it);
}

// Drops the container keys and keeps queue order. The records still carry their purchase id, by
// which RemoveAccessoryCosmetic finds them at a later refund.
template <class T>
std::vector<T> Values(const std::vector<std::pair<std::string, T>>& queue) {
    std::vector<T> values;
    for (const auto& entry : queue) values.push_back(entry.second);
    return values;
}

}  // namespace

// The bus listeners added here stay registered while the cart is disabled; OnDestroy takes them
// off. The button handlers hold a Ref and test it, so a click does nothing once that reference is
// empty.
void Cart::Awake() {
    EventManager::AddListener<UIEvent::CartUpdate>(this, &Cart::UpdateCart);
    EventManager::AddListener<UIEvent::AccessoryCosmeticQueue>(this, &Cart::AddCosmeticQueue);
    EventManager::AddListener<UIEvent::CosmeticQueueRemoval>(this, &Cart::RemoveCosmeticQueue);
    engine::Ref<Cart> self(this);
    if (purchaseButton) purchaseButton->onClick.AddListener([self] { if (self) self->ConfirmCheckout(); });
    if (emptyCartButton) emptyCartButton->onClick.AddListener([self] { if (self) self->ConfirmCancelModification(); });
}

void Cart::Start() {
    totalCost = 0;
    UpdatePriceText();
}

// Cancelling must come first: it reads the lines to send the toggle events, and CloseCart clears
// them. The second reset inside CloseCart then finds an empty cart.
void Cart::OnDisable() {
    CancelModification();
    CloseCart();
}

// Must mirror the three registrations in Awake; a listener added there needs its removal here, or
// the event bus keeps a handler to a destroyed cart.
void Cart::OnDestroy() {
    EventManager::RemoveListener<UIEvent::CartUpdate>(this, &Cart::UpdateCart);
    EventManager::RemoveListener<UIEvent::AccessoryCosmeticQueue>(this, &Cart::AddCosmeticQueue);
    EventManager::RemoveListener<UIEvent::CosmeticQueueRemoval>(this, &Cart::RemoveCosmeticQueue);
}

// An event with an item adds a line; one without an item removes the line named by newPurchaseID.
void Cart::UpdateCart(const UIEvent::CartUpdate& e) {
    if (e.cartItem) {
        const CartItem& item = *e.cartItem;
        // A repeated id changes nothing, so the total and buttons need no refresh. Checkout relies
        // on this: an id cannot be both purchased and refunded in one cart.
        if (GetCartItem(item.id)) return;
        const bool purchase = item.purchaseType == CartItem::Type::Purchase;
        // A price of 0 passes for both types. A purchase at -1 or a refund at 500 is refused, as
        // either would move the total the wrong way.
        if ((purchase && item.price < 0) || (!purchase && item.price > 0)) {
            engine::Log::Warning("Cart line " + item.id + " refused: its price is not in the price list");
        } else {
            AddLine(e.cartItem);
        }
    } else {
        RemoveLine(e.newPurchaseID);
    }
    UpdatePriceText();
    UpdatePurchaseButton();
}

// The line is stored even when no view can be built, so the total and the checkout do not depend
// on what is displayed.
void Cart::AddLine(const std::shared_ptr<CartItem>& cartItem) {
    Line line{cartItem, {}};
    if (cartItemViewTemplate && contentParent) {
        if (CartItemView* view = cartItemViewTemplate(&contentParent->transform())) {
            view->Set(*cartItem);
            line.view = &view->gameObject();
        }
    }
    items_.push_back(std::move(line));
}

void Cart::RemoveLine(const std::string& id) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Line& line) { return line.item->id == id; });
    if (it == items_.end()) return;
    // The displayed object goes before the line is erased, because the line holds the cart's
    // reference to it.
    if (it->view) engine::Destroy(it->view.get());
    items_.erase(it);
}

void Cart::AddCosmeticQueue(const UIEvent::AccessoryCosmeticQueue& e) {
    if (e.customText) Enqueue(texts_, *e.customText);
    if (e.customColor) Enqueue(colors_, *e.customColor);
    if (e.customStrobeColor) Enqueue(strobes_, *e.customStrobeColor);
}

void Cart::RemoveCosmeticQueue(const UIEvent::CosmeticQueueRemoval& e) {
    Dequeue(texts_, e.containerID);
    Dequeue(colors_, e.containerID);
    Dequeue(strobes_, e.containerID);
}

// Rebuilds the total from the lines instead of adjusting it, so it cannot drift. A purchase at
// 5000 and a refund at -2000 give 3000; refunds alone give a negative total.
void Cart::UpdatePriceText() {
    long long total = 0;
    for (const Line& line : items_) total += line.item->price;
    // The sum is kept in 64 bits because the int prices may overflow together: two lines at
    // 2000000000 sum to 4000000000, which is clamped to 2147483647.
    totalCost = static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
    for (const auto& label : costText) {
        if (label) label->SetText(GarageMoney::CartText(totalCost));
    }
}

void Cart::UpdatePurchaseButton() {
    // Depends on there being lines, not on the total, so a cart holding just refunds can be
    // checked out too.
    if (purchaseButton) purchaseButton->interactable = !items_.empty();
    if (emptyCartButton) emptyCartButton->interactable = !items_.empty();
}

std::shared_ptr<CartItem> Cart::GetCartItem(const std::string& id) const {
    for (const Line& line : items_) {
        if (line.item->id == id) return line.item;
    }
    return nullptr;
}

// Copies the shared pointers, so a caller can walk the result while event listeners add or remove
// lines.
std::vector<std::shared_ptr<CartItem>> Cart::Items() const {
    std::vector<std::shared_ptr<CartItem>> items;
    for (const Line& line : items_) items.push_back(line.item);
    return items;
}

void Cart::ConfirmCheckout() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "popuptitle_confirmation";
    GameController* controller = GameController::Instance();
    const std::string question =
        controller ? controller->GetLanguage("confirmationdialogue_purchaseaccessory").value_or("") : "";
    // Takes the text of the first price label so the popup shows the same figure as the cart, and
    // formats the total itself when there is no such label.
    const std::string total =
        !costText.empty() && costText.front() ? costText.front()->text() : GarageMoney::CartText(totalCost);
    param->message = question + "\n<size=18><color=#FF0000FF>" + total + "</color></size>";
    engine::Ref<Cart> self(this);
    param->actions.emplace_back("shop_buy", [self] { if (self) self->Checkout(); });
    param->actions.emplace_back("popup_cancel");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

// Runs once the popup is confirmed. Ids are sorted into two lists by line type, and with no
// controller or player nothing happens.
void Cart::Checkout() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->player == nullptr) return;
    Player& player = *controller->player;
    std::vector<std::string> removed, purchased;
    for (const Line& line : items_) {
        (line.item->purchaseType == CartItem::Type::Refund ? removed : purchased).push_back(line.item->id);
    }
    EventManager::TriggerEvent(UIEvent::ShowLoading("Purchasing items", LoadingMode::Plain, true, {}));
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    // Cash equal to the total is enough. On refusal the lines and queued cosmetics stay, so the
    // player can change the cart and try again.
    if (player.cash < totalCost) {
        engine::Log::Info("INSUFFICIENT MONEY");
        auto param = std::make_shared<PopupParam>();
        param->title = "popuptitle_notification";
        param->message = "warning_shop_error_out_money";
        param->actions.emplace_back("popup_ok");
        EventManager::TriggerEvent(UIEvent::ShowPopup(param));
        return;
    }
    SaveAccessories(player.selectedBusID, purchased, removed);
    // A negative total pays the player: -2000 adds 2000. Widening before the negation matters
    // because the clamped minimum, -2147483648, has no positive counterpart in int.
    player.AddCash(-static_cast<long long>(totalCost));
    engine::Log::Info("ACCESSORIES APPLIED " + std::to_string(totalCost) + "  " + std::to_string(player.cash));
    // Saves again after the charge, since the save inside SaveAccessories came before the cash
    // changed.
    player.SaveToPlayerPref();
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(player.cash));
    // Comes last because it ends in ResetCart, which sets totalCost to 0 and clears the lines used
    // above.
    UpdateCheckedIcon();
}

// Checkout has already tested the controller and the player; another caller must do the same, as
// they are dereferenced here untested. Refunds are taken out before purchases and queued cosmetics
// are added.
void Cart::SaveAccessories(const std::string& busID, const std::vector<std::string>& purchased,
                           const std::vector<std::string>& removed) {
    Player& player = *GameController::Instance()->player;
    if (!player.busAccessory) player.busAccessory = std::make_shared<BusAccessoryData>();
    BusAccessoryData& data = *player.busAccessory;
    if (BusAccessoryModel* model = data.GetBusAccessoryModel(busID)) {
        for (const std::string& id : removed) {
            auto it = std::find(model->purchaseIDs.begin(), model->purchaseIDs.end(), id);
            if (it != model->purchaseIDs.end()) model->purchaseIDs.erase(it);
            RemoveAccessoryCosmetic(id, data.GetBusAccessoryText(busID), data.GetBusAccessoryColor(busID),
                                    data.GetBusStrobeColor(busID));
        }
        // A purchase id recorded twice would stay owned after one refund; it is recorded once.
        for (const std::string& id : purchased) {
            if (std::find(model->purchaseIDs.begin(), model->purchaseIDs.end(), id) == model->purchaseIDs.end()) {
                model->purchaseIDs.push_back(id);
            }
        }
    } else {
        // First record for this bus. The ids need no duplicate check, as the cart has one line per
        // purchase id.
        data.AddBusAccessoryModel(BusAccessoryModel{busID, purchased});
    }
    SaveAccessoryCosmetic(busID, data);
    player.SaveToPlayerPref();
}

// Any of the three records may be null when the bus has none of that kind; that kind is then
// skipped.
void Cart::RemoveAccessoryCosmetic(const std::string& purchaseID, BusAccessoryText* texts, BusAccessoryColor* colors,
                                   BusStrobeColor* strobes) {
    if (texts) RemoveFirst<decltype(texts->customTexts), BusAccessoryText::CustomText>(texts->customTexts, purchaseID);
    if (colors) {
        RemoveFirst<decltype(colors->customColors), BusAccessoryColor::CustomColor>(colors->customColors, purchaseID);
    }
    if (strobes) {
        RemoveFirst<decltype(strobes->customColors), BusStrobeColor::CustomColor>(strobes->customColors, purchaseID);
    }
}

// Appends the queued cosmetics to what the bus already has. A bus without a record gets one even
// when the queue is empty.
void Cart::SaveAccessoryCosmetic(const std::string& busID, BusAccessoryData& data) {
    const auto texts = Values(texts_);
    if (BusAccessoryText* record = data.GetBusAccessoryText(busID)) {
        record->customTexts.insert(record->customTexts.end(), texts.begin(), texts.end());
    } else {
        data.AddBusAccessoryText(BusAccessoryText{busID, texts});
    }
    const auto colors = Values(colors_);
    if (BusAccessoryColor* record = data.GetBusAccessoryColor(busID)) {
        record->customColors.insert(record->customColors.end(), colors.begin(), colors.end());
    } else {
        data.AddBusAccessoryColor(BusAccessoryColor{busID, colors});
    }
    const auto strobes = Values(strobes_);
    if (BusStrobeColor* record = data.GetBusStrobeColor(busID)) {
        record->customColors.insert(record->customColors.end(), strobes.begin(), strobes.end());
    } else {
        data.AddBusStrobeColor(BusStrobeColor{busID, strobes});
    }
}

// Tells listeners the final state, true for a purchase and false for a refund, and then empties
// the cart. Items() supplies a copy, so a listener that changes the cart does not disturb the
// loop.
void Cart::UpdateCheckedIcon() {
    for (const auto& item : Items()) {
        EventManager::TriggerEvent(UIEvent::CheckedIconEnabler(item->id, item->purchaseType == CartItem::Type::Purchase));
    }
    ResetCart();
}

// Drops lines, views and queued cosmetics without sending toggle events; use CancelModification
// when the items must also be put back.
void Cart::ResetCart() {
    for (Line& line : items_) {
        if (line.view) engine::Destroy(line.view.get());
    }
    items_.clear();
    texts_.clear();
    colors_.clear();
    strobes_.clear();
    UpdatePriceText();
}

void Cart::CloseCart() {
    ResetCart();
    if (cartPopup) cartPopup->SetActive(false);
}

void Cart::ConfirmCancelModification() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "popuptitle_confirmation";
    param->message = "confirmationdialogue_cancelaccessory";
    engine::Ref<Cart> self(this);
    param->actions.emplace_back("popup_yes", [self] { if (self) self->CancelModification(); });
    param->actions.emplace_back("popup_cancel");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void Cart::CancelModification() {
    // A copy, because listeners to the toggle events may change the lines during the loops.
    const auto snapshot = Items();
    for (const auto& item : snapshot) {
        if (item->purchaseType == CartItem::Type::Purchase) {
            EventManager::TriggerEvent(UIEvent::OnItemViewToggled(item->id, false));
        }
    }
    // A second pass, so purchases come off before refunded items return. With A-1 refunded and B-1
    // bought for the same container, B-1 is switched off first and A-1 on after it.
    for (const auto& item : snapshot) {
        if (item->purchaseType == CartItem::Type::Refund) {
            EventManager::TriggerEvent(UIEvent::OnItemViewToggled(item->id, true));
        }
    }
    // Emptied after the toggles, which also drops lines their listeners may have added, and before
    // the tab refresh, so the tab redraws against an empty cart.
    ResetCart();
    if (garageTabs) {
        if (auto* tab = dynamic_cast<AccessorySubMenu*>(garageTabs->CurrentTab())) tab->RefreshTab();
    }
}
