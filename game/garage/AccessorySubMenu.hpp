// An accessory tab of the garage: the items of a mount point, ticking them on and off the preview and into the cart.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/CatalogueShopTypes.hpp"
#include "game/garage/GarageSubMenu.hpp"

namespace engine {
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace engine
class AccessoryContainer;
class GarageMenu;

/// One list item: an accessory at one mount point, with its tick box and owned mark.
class AccessoryItemView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> idText;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Toggle> purchaseToggle;
    engine::Ref<engine::GameObject> checkedObject;
    Accessory associatedAccessory;

    const std::string& ID() const { return _id; }
    engine::Toggle* PurchaseToggle() const { return purchaseToggle.get(); }

    void AddListeners();
    void RemoveListeners();
    void OnDestroy() override { RemoveListeners(); }
    void ToggleItemView(const UIEvent::OnItemViewToggled& e);
    void EnableCheckedIcon(const UIEvent::CheckedIconEnabler& e);
    void Set(const Accessory& accessory, const std::string& containerID, int cost);
    void Set(bool isSelected, bool isPurchased);

private:
    std::string _id;
    bool listening_ = false;
};

/// Sells the accessory types `AccessoryTypes`. Ticking fits an accessory on the preview and puts a
/// purchase line into the cart unless it is owned there; unticking the owned accessory puts a refund
/// line. Nothing is charged or saved before the cart's checkout.
///
/// The preview's mount points are named by the preview loader's map of container ids per accessory
/// type; while the tab is shown, a tap on a mount point's pin (UIEvent::MenuPin) shows its items.
/// What is fitted is what the preview bus's containers hold.
class AccessorySubMenu : public GarageSubMenu {
public:
    using ItemViewBuilder = std::function<AccessoryItemView*(engine::Transform* parent)>;

    std::vector<int> AccessoryTypes;
    engine::Ref<engine::GameObject> contentParent;
    ItemViewBuilder accessoryItemViewTemplate;
    engine::Ref<engine::GameObject> defaultPanel;
    engine::Ref<engine::GameObject> root;
    engine::Ref<GarageMenu> garageMenu;
    engine::Ref<engine::GameObject> listToggleGroupParent;
    std::map<std::string, engine::Ref<engine::ToggleGroup>> listToggleGroupByContainerID;
    std::map<std::string, std::vector<engine::Ref<AccessoryItemView>>> accessoryItemViewsByContainerID;
    /// The mount point whose items show; empty while the tab is hidden.
    std::string latestPinAccessed;

    void Awake() override;

    void InstantiateAccessoryItemListView(const std::string& busID);
    void ReInstantiateListView(const std::string& busID);
    void DestroyItemListView();
    void AddToggleListeners(const std::string& containerID);
    void ResetPurchaseToggle();
    void ShowTab() override;
    void HideTab() override;
    void HideTab(int targetTab) override;
    void RefreshTab();
    /// Shows the compatible items of one mount point, ticked for the fitted accessory.
    void ShowAccessoryListView(const std::string& containerID);
    /// A tapped mount-point pin: the items of its container.
    void ShowAccessoryListView(const UIEvent::MenuPin& e);
    void OnDestroy() override;
    void OnAccessoriesLoaded(const GameplayEvent::OnAccessoriesLoaded& e);
    void PurchaseAccessory(const Accessory& accessory, const std::string& containerID, bool isToggleOn);
    void RemoveAccessory(const Accessory& accessory, const std::string& currentInstallID, bool isToggleOn);

    /// The accessory fitted at a mount point of the preview now, or "".
    std::string FittedAccessory(const std::string& containerID) const;
    /// The preview bus's mount point of that id, or null.
    static AccessoryContainer* Container(const std::string& containerID);

private:
    void RaiseTabOpened(bool isOpen, bool rootOnly);
    void ListenToPins(bool listen);
    std::string InstalledID(const std::string& containerID) const;
    /// Puts the bus's default accessory into an emptied mount point.
    void FitDefault(const std::string& containerID);

    bool listeningToPins_ = false;
};
