// The garage's tab bar: which tab is open, and the popup of a tab that refuses to be left.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PopupParam.hpp"

namespace engine {
class Button;
}
class GarageSubMenu;

/// Sits on the garage page's object; opens the first tab whenever the garage opens.
class GarageTabs : public engine::Behaviour {
public:
    struct Tab {
        engine::Ref<engine::Button> button;
        engine::Ref<GarageSubMenu> subMenu;
        bool usedInModVehicle = true;
    };

    std::vector<Tab> tabs;
    /// The pending unsaved-changes popup; none while no tab holds unsaved changes.
    std::shared_ptr<PopupParam> popupParam;

    GarageSubMenu* CurrentTab() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowTab(GarageSubMenu* subMenu);
    /// Leaves the current tab (which may refuse with a popup) and opens the tab at `index`.
    void OnTabClicked(int index);
    void SetTabsInteractability(int activeTab);
    void SetUnsavedChangesPopupParam(std::function<void()> affirmativeAction, std::function<void()> negativeAction);
    void ResetUnsavedChangesPopupParam() { popupParam.reset(); }
    void HideAllTabs();
    void UpdateModVehicleUsageVisibility(bool isModVehicle);
    /// The button index of `subMenu`, or -1.
    int GetButtonIndex(const GarageSubMenu* subMenu) const;

private:
    engine::Ref<GarageSubMenu> _currentTab;
    std::map<int, engine::Ref<GarageSubMenu>> _subMenuByButtonIndex;
};
