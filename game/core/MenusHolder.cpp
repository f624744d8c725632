#include "game/core/MenusHolder.hpp"

#include "engine/core/Log.hpp"
#include "game/core/EventManager.hpp"

void MenusHolder::Awake() {
    EventManager::AddListener<UIEvent::ResetMenu>(this, &MenusHolder::OnResetMenu);
    for (const auto& model : Menus) {
        if (_menusDictionary.count(model->Id) != 0) {
            engine::Log::Warning("There's already menu with key: " + model->Id);
            continue;
        }
        if (model->Controller) {
            model->Controller->SetHolder(this);
            model->Controller->Init();
        }
        _menusDictionary[model->Id] = model;
    }
}

void MenusHolder::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ResetMenu>(this, &MenusHolder::OnResetMenu);
    for (const auto& model : Menus) {
        if (model->Controller) {
            model->Controller->Deinit();
        }
    }
}

void MenusHolder::Goto(const std::string& menuId) {
    const auto it = _menusDictionary.find(menuId);
    if (it == _menusDictionary.end()) {
        engine::Log::Error("No intialized menu with id:" + menuId);
        return;
    }
    Goto(it->second);
}

void MenusHolder::Goto(const std::shared_ptr<MenuModel>& model) {
    MenuController* page = model->Controller.get();
    MenuController* top = _lastMenu.empty() ? nullptr : _lastMenu.back()->Controller.get();
    if (page != nullptr && page->StaticMenu) {
        page->Show();
        if (top != nullptr && !page->DontHideOther) {
            top->Hide();
        }
    } else if (!_lastMenu.empty() && _lastMenu.back() == model) {
        // Already on top: nothing is shown or hidden.
    } else {
        _lastMenu.push_back(model);
        if (page != nullptr) {
            page->Show();
        }
        // The new page shows before the one beneath hides.
        if (top != nullptr && !(page != nullptr && page->DontHideOther)) {
            top->Hide();
        }
    }
    _currentMenu = model;
}

void MenusHolder::RemoveAllLastMenu() {
    for (const auto& model : _lastMenu) {
        if (model->Controller) {
            model->Controller->Hide();
        }
    }
    _lastMenu.clear();
}

void MenusHolder::OnResetMenu(const UIEvent::ResetMenu&) { RemoveAllLastMenu(); }
