/*
 * Keeps one garage tab open and lets that tab refuse to be left. A click goes to OnTabClicked,
 * which sends the current tab a leave request; a tab with unsaved changes answers by storing
 * popupParam, and the bar then shows that popup instead of switching. Awake has to fill the index
 * map before a tab can be opened. The buttons are shown and hidden apart from the tab pages.
 */
#include "game/garage/GarageTabs.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/GarageSubMenu.hpp"

GarageSubMenu* GarageTabs::CurrentTab() const { return _currentTab.get(); }

void GarageTabs::Awake() {
    engine::Ref<GarageTabs> self(this);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        Tab& tab = tabs[static_cast<std::size_t>(i)];
        if (tab.button) tab.button->onClick.AddListener([self, i] { if (self) self->OnTabClicked(i); });
        if (tab.subMenu) tab.subMenu->HideTab();
        _subMenuByButtonIndex[i] = tab.subMenu;
    }
    HideAllTabs();
}

void GarageTabs::OnEnable() {
    if (!tabs.empty()) ShowTab(tabs.front().subMenu.get());
}

// Closing the garage asks nothing: HideTab without a target makes the horn tab drop its unsaved
// picks.
void GarageTabs::OnDisable() {
    ResetUnsavedChangesPopupParam();
    for (Tab& tab : tabs) {
        if (tab.subMenu) tab.subMenu->HideTab();
    }
}

void GarageTabs::ShowTab(GarageSubMenu* subMenu) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (tabs[static_cast<std::size_t>(i)].subMenu.get() == subMenu) {
            // Set first so that OnTabClicked finds the tab already current and sends no leave
            // request; the tab that was current before is not asked either.
            _currentTab = subMenu;
            OnTabClicked(i);
            return;
        }
    }
}

void GarageTabs::OnTabClicked(int index) {
    if (_currentTab) {
        int currentIndex = 0;
        for (const auto& [buttonIndex, tab] : _subMenuByButtonIndex) {
            if (tab.get() == _currentTab.get()) {
                currentIndex = buttonIndex;
                break;
            }
        }
        if (currentIndex != index) _currentTab->HideTab(index);
    }
    // The horn tab's yes action drops the changes and calls this method again; the second leave
    // request clears popupParam, so the switch goes through.
    if (popupParam) {
        EventManager::TriggerEvent(UIEvent::ShowPopup(popupParam));
        return;
    }
    auto it = _subMenuByButtonIndex.find(index);
    if (it == _subMenuByButtonIndex.end() || !it->second) return;
    it->second->ShowTab();
    SetTabsInteractability(index);
    _currentTab = it->second;
}

void GarageTabs::SetTabsInteractability(int activeTab) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (tabs[static_cast<std::size_t>(i)].button) tabs[static_cast<std::size_t>(i)].button->interactable = i != activeTab;
    }
}

void GarageTabs::SetUnsavedChangesPopupParam(std::function<void()> affirmativeAction,
                                             std::function<void()> negativeAction) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "garage_tab_navtitle";
    param->message = "garage_tab_navmessage";
    param->actions.emplace_back("popup_yes", std::move(affirmativeAction));
    param->actions.emplace_back("popup_cancel", std::move(negativeAction));
    popupParam = std::move(param);
}

// Hides the buttons only, not the pages; UpdateModVehicleUsageVisibility shows them again.
void GarageTabs::HideAllTabs() {
    for (Tab& tab : tabs) {
        if (tab.button) tab.button->gameObject().SetActive(false);
    }
}

void GarageTabs::UpdateModVehicleUsageVisibility(bool isModVehicle) {
    for (Tab& tab : tabs) {
        if (tab.button) tab.button->gameObject().SetActive(!isModVehicle || tab.usedInModVehicle);
    }
}

int GarageTabs::GetButtonIndex(const GarageSubMenu* subMenu) const {
    for (const auto& [index, tab] : _subMenuByButtonIndex) {
        if (tab.get() == subMenu) return index;
    }
    return -1;
}
