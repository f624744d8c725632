/*
 * Builds a hidden list item per accessory and mount point, shows those of the tapped pin, and
 * turns ticks into changes of the preview and the cart. A tick runs through the toggle listener
 * into PurchaseAccessory, which fits or removes the accessory on the container and sends cart
 * events. The container tells what is fitted, the player's saved model what is owned, and the
 * catalogue what is on offer; purchase ids (accessory id, hyphen, container id) join them. Lists
 * must be cleared before a rebuild and filled before their toggle listeners are added.
 */
#include "game/garage/AccessorySubMenu.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/Cart.hpp"
#include "game/garage/GarageMenu.hpp"
#include "game/garage/GarageMoney.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

namespace {
Player* ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}

const VehicleAccessoryList* Catalogue() {
    GameController* controller = GameController::Instance();
    return controller && controller->database ? &controller->database->accessoryList : nullptr;
}

BusAccessoryModel* PlayerModel() {
    Player* player = ThePlayer();
    return player && player->busAccessory ? player->busAccessory->GetBusAccessoryModel(player->selectedBusID) : nullptr;
}
}  // namespace

void AccessoryItemView::AddListeners() {
    // The flag makes repeated calls harmless: an item is registered once, and removal may run both
    // from the list teardown and from OnDestroy.
    if (listening_) return;
    EventManager::AddListener<UIEvent::OnItemViewToggled>(this, &AccessoryItemView::ToggleItemView);
    EventManager::AddListener<UIEvent::CheckedIconEnabler>(this, &AccessoryItemView::EnableCheckedIcon);
    listening_ = true;
}

void AccessoryItemView::RemoveListeners() {
    if (!listening_) return;
    EventManager::RemoveListener<UIEvent::OnItemViewToggled>(this, &AccessoryItemView::ToggleItemView);
    EventManager::RemoveListener<UIEvent::CheckedIconEnabler>(this, &AccessoryItemView::EnableCheckedIcon);
    listening_ = false;
}

void AccessoryItemView::ToggleItemView(const UIEvent::OnItemViewToggled& e) {
    if (e.purchaseID == _id && purchaseToggle) purchaseToggle->SetIsOn(e.isOn);
}

void AccessoryItemView::EnableCheckedIcon(const UIEvent::CheckedIconEnabler& e) {
    // A hidden item is skipped, as ShowAccessoryListView works its mark out again when it shows
    // the item.
    if (gameObject().activeSelf() && e.purchaseID == _id && checkedObject) checkedObject->SetActive(e.enabled);
}

void AccessoryItemView::Set(const Accessory& accessory, const std::string& containerID, int cost) {
    associatedAccessory = accessory;
    // This is the purchase id that the events are matched against: accessory A7 at container RT3I0
    // becomes A7-RT3I0. It is split again at the first hyphen, so an accessory id must not contain
    // one.
    _id = accessory.id + "-" + containerID;
    if (idText) idText->SetText(accessory.name);
    gameObject().SetName(accessory.name);
    if (costText) costText->SetText(GarageMoney::CartText(cost));
}

void AccessoryItemView::Set(bool isSelected, bool isPurchased) {
    if (purchaseToggle) purchaseToggle->SetIsOn(isSelected);
    if (checkedObject) checkedObject->SetActive(isPurchased);
}

void AccessorySubMenu::Awake() {
    // The callback holds a Ref and tests it, so a bus change after the tab is gone does nothing.
    engine::Ref<AccessorySubMenu> self(this);
    if (garageMenu) {
        garageMenu->onBusSet.push_back([self](const std::string& id) { if (self) self->ReInstantiateListView(id); });
    }
    // Builds at once for the bus already selected; later buses come through the callback above.
    if (Player* player = ThePlayer()) InstantiateAccessoryItemListView(player->selectedBusID);
    EventManager::AddListener<GameplayEvent::OnAccessoriesLoaded>(this, &AccessorySubMenu::OnAccessoriesLoaded);
}

// Reads the saved purchase at the mount point, whatever the preview shows; empty when the player
// has no model for the bus.
std::string AccessorySubMenu::InstalledID(const std::string& containerID) const {
    BusAccessoryModel* model = PlayerModel();
    return model ? model->GetPurchaseID(containerID) : std::string();
}

// Adds to the lists without clearing them, so it must start from empty ones or items appear twice.
// An accessory of the tab's types gets an item at each mount point the bus has for its type: three
// accessories of one type with two mount points make six items. Without a preview, a catalogue, an
// item builder or an entry for the bus nothing is built, and ShowTab tries again.
void AccessorySubMenu::InstantiateAccessoryItemListView(const std::string& busID) {
    TitleScreenController* title = TitleScreenController::Instance();
    const VehicleAccessoryList* catalogue = Catalogue();
    if (!title || !title->LoadBus || catalogue == nullptr || !accessoryItemViewTemplate) return;
    const auto byBus = title->LoadBus->ContainerIDListDictionaryByBusID().find(busID);
    if (byBus == title->LoadBus->ContainerIDListDictionaryByBusID().end()) return;
    for (const Accessory& accessory : catalogue->accessoryList) {
        if (std::find(AccessoryTypes.begin(), AccessoryTypes.end(), accessory.type) == AccessoryTypes.end()) continue;
        const auto containers = byBus->second.find(accessory.type);
        if (containers == byBus->second.end()) continue;
        for (const std::string& containerID : containers->second) {
            AccessoryItemView* item = accessoryItemViewTemplate(contentParent ? &contentParent->transform() : nullptr);
            if (item == nullptr) continue;
            item->gameObject().SetActive(false);
            item->AddListeners();
            item->Set(accessory, containerID, Database::GetAccessoryPrice(accessory.priceID));
            auto& items = accessoryItemViewsByContainerID[containerID];
            // The first item of a mount point creates its toggle group, so the list is tested
            // before the push below. Separate groups keep the ticks of different mount points
            // independent.
            if (items.empty()) {
                engine::Transform* parent = listToggleGroupParent ? &listToggleGroupParent->transform() : nullptr;
                auto* group = engine::GameObject::Create("ToggleGroup" + std::to_string(accessory.type), parent)
                                  ->AddComponent<engine::ToggleGroup>();
                // Lets the ticked item be unticked with no other taking its place, which is how an
                // accessory is given back.
                group->allowSwitchOff = true;
                listToggleGroupByContainerID[containerID] = group;
            }
            items.push_back(item);
            if (item->purchaseToggle) item->purchaseToggle->SetGroup(listToggleGroupByContainerID[containerID].get());
        }
    }
    // Done once per finished list; inside the loops above, earlier items would get the listener
    // again with each later one.
    for (const auto& [containerID, items] : accessoryItemViewsByContainerID) AddToggleListeners(containerID);
}

void AccessorySubMenu::ReInstantiateListView(const std::string& busID) {
    DestroyItemListView();
    InstantiateAccessoryItemListView(busID);
}

void AccessorySubMenu::DestroyItemListView() {
    for (auto& [containerID, items] : accessoryItemViewsByContainerID) {
        for (auto& item : items) {
            if (!item) continue;
            // Unregistered before the destruction, so an event raised in between no longer reaches
            // the item.
            item->RemoveListeners();
            engine::Destroy(&item->gameObject());
        }
    }
    accessoryItemViewsByContainerID.clear();
}

// Must run once per set of toggles, or after RemoveAllListeners as in ResetPurchaseToggle: a
// second listener would run PurchaseAccessory twice for one tick. An item whose accessory the
// catalogue does not know gets no listener.
void AccessorySubMenu::AddToggleListeners(const std::string& containerID) {
    const VehicleAccessoryList* catalogue = Catalogue();
    if (catalogue == nullptr) return;
    engine::Ref<AccessorySubMenu> self(this);
    for (auto& item : accessoryItemViewsByContainerID[containerID]) {
        if (!item || !item->purchaseToggle) continue;
        const Accessory* accessory = catalogue->GetAccessory(item->associatedAccessory.id);
        if (accessory == nullptr) continue;
        // The listener owns copies of the record and the container id, so it depends on neither
        // the item nor the catalogue entry.
        const Accessory entry = *accessory;
        item->purchaseToggle->onValueChanged.AddListener([self, entry, containerID](bool on) {
            if (self) self->PurchaseAccessory(entry, containerID, on);
        });
    }
}

// Unticks everything without touching the preview or the cart: the listeners come off first and
// the value is set without notice, so PurchaseAccessory does not run. AddToggleListeners then puts
// them back for the next showing.
void AccessorySubMenu::ResetPurchaseToggle() {
    for (auto& [containerID, items] : accessoryItemViewsByContainerID) {
        for (auto& item : items) {
            if (!item || !item->purchaseToggle) continue;
            item->purchaseToggle->onValueChanged.RemoveAllListeners();
            item->purchaseToggle->SetIsOnWithoutNotify(false);
        }
        AddToggleListeners(containerID);
    }
}

void AccessorySubMenu::RaiseTabOpened(bool isOpen, bool rootOnly) {
    EventManager::TriggerEvent(UIEvent::OnAccessoryTabOpened(AccessoryTypes, isOpen, rootOnly));
    if (MenuId == "InteriorSubMenu") EventManager::TriggerEvent(UIEvent::OnInteriorTabOpened(isOpen));
}

void AccessorySubMenu::ListenToPins(bool listen) {
    // A repeated call with the same value changes nothing, so showing the tab twice does not make
    // one tap arrive twice.
    if (listen == listeningToPins_) return;
    using Self = AccessorySubMenu;
    // The cast picks the overload that takes the event; registration and removal need the same
    // method.
    const auto handler = static_cast<void (Self::*)(const UIEvent::MenuPin&)>(&Self::ShowAccessoryListView);
    if (listen) EventManager::AddListener<UIEvent::MenuPin>(this, handler);
    else EventManager::RemoveListener<UIEvent::MenuPin>(this, handler);
    listeningToPins_ = listen;
}

void AccessorySubMenu::OnDestroy() {
    ListenToPins(false);
    EventManager::RemoveListener<GameplayEvent::OnAccessoriesLoaded>(this, &AccessorySubMenu::OnAccessoriesLoaded);
}

void AccessorySubMenu::OnAccessoriesLoaded(const GameplayEvent::OnAccessoriesLoaded&) {
    // A preview shown again (another bus, a checkout) brings new pins that missed the tab's opening.
    if (gameObject().activeInHierarchy()) RefreshTab();
}

void AccessorySubMenu::ShowTab() {
    // Activation comes before the test for an empty list, since waking may already fill it;
    // building first would leave the items doubled.
    SetTabVisible(true);
    if (engine::Transform* parent = gameObject().transform().parent()) parent->gameObject().SetActive(true);
    if (root) root->SetActive(true);
    if (defaultPanel) defaultPanel->SetActive(true);
    // A tab first shown here wakes now; its list is built for the selected bus if it has none yet.
    if (accessoryItemViewsByContainerID.empty()) {
        if (Player* player = ThePlayer()) InstantiateAccessoryItemListView(player->selectedBusID);
    }
    ListenToPins(true);
    RaiseTabOpened(true, true);
}

// Closes the tab and resets its ticks, but leaves the cart and the preview as they are. The
// overload with a target tab therefore looks at the cart first.
void AccessorySubMenu::HideTab() {
    SetTabVisible(false);
    if (engine::Transform* parent = gameObject().transform().parent()) parent->gameObject().SetActive(false);
    if (root) root->SetActive(false);
    latestPinAccessed.clear();
    RaiseTabOpened(false, false);
    ListenToPins(false);
    ResetPurchaseToggle();
}

// Only targets 0 to 2 are guarded by the cart. Going to 1 with lines in the cart hides nothing yet
// and just stores an action for the unsaved-changes popup; with an empty cart the tab closes at
// once. Going to 3 hides the tab straight away, and 5 hides its parent as well; in both cases the
// ticks stay, since ResetPurchaseToggle is not called.
void AccessorySubMenu::HideTab(int targetTab) {
    if (targetTab > 2 || targetTab < 0) {
        SetTabVisible(false);
        if (targetTab == 5) {
            if (engine::Transform* parent = gameObject().transform().parent()) parent->gameObject().SetActive(false);
        }
        latestPinAccessed.clear();
        RaiseTabOpened(false, false);
        ListenToPins(false);
        if (tabHandler) tabHandler->ResetUnsavedChangesPopupParam();
        return;
    }
    if (cart && !cart->IsEmpty() && tabHandler) {
        // The action runs later, if at all, so it holds Refs and fetches the player and the
        // preview loader only when it runs.
        engine::Ref<AccessorySubMenu> self(this);
        engine::Ref<GarageTabs> tabs = tabHandler;
        tabHandler->SetUnsavedChangesPopupParam(
            [self, tabs, targetTab] {
                if (!self) return;
                // Closing comes before the switch, so this tab is hidden and off the pins by the
                // time the target is opened.
                self->HideTab();
                if (tabs) tabs->OnTabClicked(targetTab);
                Player* player = ThePlayer();
                TitleScreenController* title = TitleScreenController::Instance();
                if (player && title && title->LoadBus) title->LoadBus->SetBusAccessories(player->selectedBusID);
            },
            {});
        return;
    }
    HideTab();
    if (tabHandler) tabHandler->ResetUnsavedChangesPopupParam();
}

// Raises the opened event again without re-registering for pins or touching the ticks.
void AccessorySubMenu::RefreshTab() {
    if (defaultPanel) defaultPanel->SetActive(true);
    if (gameObject().activeSelf()) RaiseTabOpened(true, true);
}

// Walks the items of all mount points, so those of the pin tapped before are hidden in the same
// pass. An item shows when it belongs to this mount point and the bus accepts its accessory. Tick
// and mark have different sources: with A1 owned and A2 on trial, A2 is ticked and A1 carries the
// mark.
void AccessorySubMenu::ShowAccessoryListView(const std::string& containerID) {
    Player* player = ThePlayer();
    if (player == nullptr) return;
    const Bus bus = Database::GetBus(player->selectedBusID);
    BusAccessoryModel* model = PlayerModel();
    for (auto& [id, items] : accessoryItemViewsByContainerID) {
        for (auto& item : items) {
            if (!item) continue;
            const bool shown = id == containerID && bus.IsCompatible(item->associatedAccessory.id);
            item->gameObject().SetActive(shown);
            if (!shown) continue;
            const std::string purchaseID = item->associatedAccessory.id + "-" + containerID;
            const bool owned = model && std::find(model->purchaseIDs.begin(), model->purchaseIDs.end(), purchaseID) !=
                                            model->purchaseIDs.end();
            item->Set(FittedAccessory(containerID) == item->associatedAccessory.id, owned);
        }
    }
    if (defaultPanel) defaultPanel->SetActive(false);
    latestPinAccessed = containerID;
}

void AccessorySubMenu::ShowAccessoryListView(const UIEvent::MenuPin& e) {
    // A pin without a container leaves the current list as it is.
    if (e.pin != nullptr && e.pin->container) ShowAccessoryListView(e.pin->container->ID);
}

// Looked up afresh on each call, so no pointer is kept across a change of the preview bus. The
// result is also null while no preview is loaded, so callers have to test it.
AccessoryContainer* AccessorySubMenu::Container(const std::string& containerID) {
    TitleScreenController* title = TitleScreenController::Instance();
    VehicleAccessoryController* controller = title && title->LoadBus ? title->LoadBus->AccessoryController() : nullptr;
    if (controller == nullptr) return nullptr;
    const auto it = controller->ContainerByID().find(containerID);
    return it == controller->ContainerByID().end() ? nullptr : it->second.get();
}

std::string AccessorySubMenu::FittedAccessory(const std::string& containerID) const {
    const AccessoryContainer* container = Container(containerID);
    const Accessory* fitted = container ? container->SpawnedAccessory() : nullptr;
    return fitted ? fitted->id : std::string();
}

namespace {
// Belongs after SpawnAccessory, since an empty container ignores colour and text. What is not
// customizable keeps the look of its template.
void DefaultLook(AccessoryContainer& container, const Accessory& accessory) {
    if (accessory.customizableColor) container.SetColor(accessory.defaultColor);
    if (accessory.customizableText) container.SetText(accessory.defaultText, accessory.defaultTextColor);
}
}  // namespace

void AccessorySubMenu::FitDefault(const std::string& containerID) {
    Player* player = ThePlayer();
    AccessoryContainer* container = Container(containerID);
    const std::string fallback = player ? Database::GetBus(player->selectedBusID).GetPurchaseID(containerID) : "";
    if (fallback.empty() || container == nullptr) return;
    const VehicleAccessoryList* catalogue = Catalogue();
    // A default of A7-RT3I0 is cut at the hyphen to A7; an id without a hyphen is used whole,
    // because substr then takes everything.
    const Accessory* found = catalogue ? catalogue->GetAccessory(fallback.substr(0, fallback.find('-'))) : nullptr;
    if (found == nullptr) {
        engine::Log::Warning("NO ACCESSORY FOUND");
        return;
    }
    // Only an emptied mount point: unticking an item that is not the fitted one takes nothing off.
    if (container->SpawnedAccessory() != nullptr) return;
    const Accessory entry = *found;
    container->SpawnAccessory(entry);
    DefaultLook(*container, entry);
}

// There are four cases, by tick and by ownership. With A1 saved here, ticking A2 fits it and sends
// a purchase line, and unticking A2 sends its id alone. Unticking A1 sends a refund line, and
// ticking A1 again sends its id alone and restores its saved look. The cart events go out even
// when the preview has no such container.
void AccessorySubMenu::PurchaseAccessory(const Accessory& accessory, const std::string& containerID, bool isToggleOn) {
    const std::string installed = InstalledID(containerID);
    const std::string purchaseID = accessory.id + "-" + containerID;
    AccessoryContainer* container = Container(containerID);
    if (isToggleOn) {
        if (container) container->SpawnAccessory(accessory);
        if (purchaseID == installed) {
            RemoveAccessory(accessory, installed, true);
            // The owned accessory again: with its saved colour, text and strobe colours.
            Player* player = ThePlayer();
            TitleScreenController* title = TitleScreenController::Instance();
            VehicleAccessoryController* controller = title && title->LoadBus ? title->LoadBus->AccessoryController() : nullptr;
            if (container && controller && player && player->busAccessory) {
                BusAccessoryData& data = *player->busAccessory;
                const std::string& bus = player->selectedBusID;
                controller->FitPurchase(*container, purchaseID, data.GetBusAccessoryColor(bus),
                                        data.GetBusAccessoryText(bus), data.GetBusStrobeColor(bus));
            }
        } else {
            auto line = std::make_shared<CartItem>();
            line->id = purchaseID;
            line->purchaseType = CartItem::Type::Purchase;
            line->name = accessory.name;
            line->priceID = accessory.priceID;
            line->price = Database::GetAccessoryPrice(accessory.priceID);
            line->icon = accessory.icon;
            EventManager::TriggerEvent(UIEvent::CartUpdate(line));
            if (container) DefaultLook(*container, accessory);
        }
    } else {
        // Ids are compared inside, so an untick that arrives after another accessory was fitted
        // leaves that one in place. This has to come before FitDefault, which fits only into an
        // empty container.
        if (container) container->DestroyAccessory(&accessory);
        if (purchaseID == installed) {
            RemoveAccessory(accessory, installed, false);
        } else {
            EventManager::TriggerEvent(UIEvent::CartUpdate(purchaseID));
        }
        EventManager::TriggerEvent(UIEvent::CosmeticQueueRemoval(containerID));
        FitDefault(containerID);
    }
    // Sent last, once the preview and the cart events are done; the container may be null.
    EventManager::TriggerEvent(UIEvent::OnAccessorySelected(accessory.id, container, isToggleOn));
}

// With isToggleOn the owned accessory was ticked again and the cart gets only its id; otherwise a
// refund line is built. An empty install id means nothing is owned here, so nothing can be
// refunded.
void AccessorySubMenu::RemoveAccessory(const Accessory& accessory, const std::string& currentInstallID,
                                       bool isToggleOn) {
    if (currentInstallID.empty()) return;
    if (isToggleOn) {
        EventManager::TriggerEvent(UIEvent::CartUpdate(currentInstallID));
        return;
    }
    const VehicleAccessoryList* catalogue = Catalogue();
    const Accessory* owned = catalogue ? catalogue->GetAccessory(currentInstallID.substr(0, currentInstallID.find('-')))
                                       : nullptr;
    if (owned == nullptr) return;
    const float rate = catalogue->accessoryPrice.refundRate;
    const int price = Database::GetAccessoryPrice(owned->priceID);
    auto line = std::make_shared<CartItem>();
    line->id = currentInstallID;
    line->purchaseType = CartItem::Type::Refund;
    line->name = owned->name;
    line->icon = owned->icon;
    line->priceID = accessory.priceID;
    // Negative, unlike a purchase line, and the cast drops the fraction: a rate of 0.5 on a price
    // of 333 gives 166.5, so the line reads -166.
    line->price = -static_cast<int>(rate * static_cast<float>(price));
    EventManager::TriggerEvent(UIEvent::CartUpdate(line));
}
