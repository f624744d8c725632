/*
 * Registers a scene's menu pages by id, opens and closes them and remembers the way back.
 * Registration runs once at load, authored pages before found ones, and fills the map that Find
 * reads. Opening a non-static page pushes its model on _lastMenu; going back pops it and shows the
 * model beneath, while _currentMenu is tracked apart from the stack. The navigator button carries
 * one binding at a time, and Escape presses that button, so key and button do the same thing.
 */
#include "game/core/MenusHolder.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "game/core/EventManager.hpp"

void MenusHolder::Awake() {
    EventManager::AddListener<UIEvent::ResetMenu>(this, &MenusHolder::OnResetMenu);
    EventManager::AddListener<UIEvent::Back>(this, &MenusHolder::OnBack);
    for (const auto& model : Menus) {
        // The first model registered under an id wins. Since this loop runs before the automatic
        // search, an authored model also wins over a page found with the same id.
        if (_menusDictionary.count(model->Id) != 0) {
            engine::Log::Warning("There's already menu with key: " + model->Id);
            continue;
        }
        Register(model);
    }
    if (UseAutomaticPopulate) {
        PopulateFromChildren();
    }
}

void MenusHolder::PopulateFromChildren() {
    const std::vector<MenuController*> pages = gameObject().GetComponentsInChildren<MenuController>(true);
    engine::Log::Info("Menu length:" + std::to_string(pages.size()));
    for (MenuController* page : pages) {
        if (page->MenuId.empty()) {
            continue;
        }
        if (_menusDictionary.count(page->MenuId) != 0) {
            engine::Log::Warning("There's already menu with key: " + page->MenuId);
            continue;
        }
        auto model = std::make_shared<MenuModel>();
        model->Id = page->MenuId;
        model->Controller = page;
        Register(model);
        // Appending here lets OnDestroy reach the found pages as well. It happens after Awake has
        // finished iterating over Menus, so that loop is not disturbed.
        Menus.push_back(model);
    }
}

// The page gets its holder before Init runs. A model without a controller is still registered: it
// can be found and stacked, but nothing is shown for it.
void MenusHolder::Register(const std::shared_ptr<MenuModel>& model) {
    if (MenuController* page = model->Controller.get()) {
        page->SetHolder(this);
        page->Init();
    }
    _menusDictionary[model->Id] = model;
}

void MenusHolder::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ResetMenu>(this, &MenusHolder::OnResetMenu);
    EventManager::RemoveListener<UIEvent::Back>(this, &MenusHolder::OnBack);
    for (const auto& model : Menus) {
        if (MenuController* page = model->Controller.get()) {
            page->Deinit();
        }
    }
}

void MenusHolder::Update() {
    // Goes through the button's listeners instead of calling Goback, so whichever page bound the
    // button last decides what Escape does.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && _navigatorButton) {
        _navigatorButton->onClick.Invoke();
    }
}

std::shared_ptr<MenuModel> MenusHolder::Find(const std::string& menuId) const {
    const auto it = _menusDictionary.find(menuId);
    return it == _menusDictionary.end() ? nullptr : it->second;
}

void MenusHolder::Goto(const std::string& menuId) {
    auto model = Find(menuId);
    if (!model) {
        engine::Log::Error("No intialized menu with id:" + menuId);
        return;
    }
    Goto(model);
}

void MenusHolder::Goto(MenuController* controller) { Goto(controller->MenuId); }

// The model must not be null. A static page is shown without being stacked, so the former top is
// hidden but keeps its place. Another page is pushed unless it is already on top; with [A, B],
// opening B again changes only _currentMenu, while opening A gives [A, B, A]. A page with
// DontHideOther leaves the one beneath visible.
void MenusHolder::Goto(const std::shared_ptr<MenuModel>& model) {
    MenuController* page = model->Controller.get();
    // Taken before the push, because afterwards back() would be the new page.
    const std::shared_ptr<MenuModel> top = _lastMenu.empty() ? nullptr : _lastMenu.back();
    const bool hidesOther = page == nullptr || !page->DontHideOther;
    if (page != nullptr && page->StaticMenu) {
        page->Show();
        if (top && hidesOther && top->Controller) {
            top->Controller->Hide();
        }
    } else if (top != model) {
        _lastMenu.push_back(model);
        ShowPage(model);
        // The new page shows before the one beneath hides.
        if (top && hidesOther && top->Controller) {
            top->Controller->Hide();
        }
    }
    _currentMenu = model;
}

void MenusHolder::Goback() {
    // The last remaining page is never taken off here. With [A, B, C], C is hidden, the stack
    // becomes [A, B] and B is shown; with [A] nothing is hidden or shown.
    if (_lastMenu.size() >= 2) {
        HideOrOverride(*_lastMenu.back());
        _lastMenu.pop_back();
        ShowPage(_lastMenu.back());
    }
    if (!_lastMenu.empty()) {
        _currentMenu = _lastMenu.back();
    }
}

void MenusHolder::Finish(const std::string& menuId) {
    const auto model = Find(menuId);
    if (!model) {
        return;
    }
    // Runs before the stack is touched, so an overrider still finds its page there.
    HideOrOverride(*model);
    if (model->Controller && model->Controller->StaticMenu) {
        return;
    }
    const auto it = std::find(_lastMenu.begin(), _lastMenu.end(), model);
    if (it != _lastMenu.end()) {
        _lastMenu.erase(it);
    }
    // Also reached when the page was not stacked, for instance after AddLastMenu was never called
    // for it; the top is then simply shown again.
    if (!_lastMenu.empty()) {
        ShowPage(_lastMenu.back());
    }
}

void MenusHolder::Close(const std::string& menuId) {
    const auto model = Find(menuId);
    if (model && model->Controller) {
        model->Controller->Hide();
    }
}

// Used by Goback and Finish only. Close and RemoveAllLastMenu call Hide directly, so they bypass
// an overrider.
void MenusHolder::HideOrOverride(const MenuModel& model) {
    if (model.OnBackOverrider) {
        // A copy: the overrider may replace itself on the model while it runs.
        auto overrider = model.OnBackOverrider;
        overrider();
    } else if (model.Controller) {
        model.Controller->Hide();
    }
}

void MenusHolder::ShowPage(const std::shared_ptr<MenuModel>& model) {
    if (model->Controller) {
        model->Controller->Show();
    }
}

void MenusHolder::SetupNavigator(NavigatorType type, std::function<void()> onClick) {
    if (!_navigatorButton) {
        return;
    }
    engine::ActionEvent<>& clicks = _navigatorButton->onClick;
    clicks.RemoveAllListeners();
    // The raw onClick is recorded, without the Goback that a Back binding adds; RestoreNavigator
    // gets that back by passing the type through here again. Without a button nothing is recorded
    // and the serial stays as it was.
    _navigator = NavigatorBinding{type, onClick, _navigator.serial + 1};
    switch (type) {
        case NavigatorType::Back:
            SetSigns(true, false);
            // Goback runs before onClick, so the callback sees the stack after the step back. The
            // holder is checked at click time because the listener may outlive it.
            clicks.AddListener([holder = engine::Ref<MenusHolder>(this), onClick] {
                if (holder) {
                    holder->Goback();
                }
                if (onClick) {
                    onClick();
                }
            });
            break;
        case NavigatorType::Close:
        case NavigatorType::Custom:
            SetSigns(type == NavigatorType::Custom, type == NavigatorType::Close);
            clicks.AddListener([onClick] {
                if (onClick) {
                    onClick();
                }
            });
            break;
    }
}

void MenusHolder::RestoreNavigator(const NavigatorBinding& binding) {
    if (binding.serial != 0) {
        SetupNavigator(binding.type, binding.onClick);
    } else if (_navigatorButton) {
        _navigatorButton->onClick.RemoveAllListeners();
        // Clearing counts as a binding too: the new serial tells an earlier owner that the button
        // is no longer its own.
        _navigator = NavigatorBinding{NavigatorType::Back, nullptr, _navigator.serial + 1};
    }
}

void MenusHolder::SetSigns(bool backShown, bool closeShown) {
    if (BackSign) {
        BackSign->SetActive(backShown);
    }
    if (CloseSign) {
        CloseSign->SetActive(closeShown);
    }
}

void MenusHolder::AddLastMenu(const std::string& menuId, std::function<void()> onBackOverrider) {
    auto model = Find(menuId);
    if (!model) {
        engine::Log::Error("No intialized menu with id:" + menuId);
        return;
    }
    AddLastMenu(model, std::move(onBackOverrider));
}

void MenusHolder::AddLastMenu(const std::shared_ptr<MenuModel>& model, std::function<void()> onBackOverrider) {
    // An empty overrider leaves one stored earlier in force.
    if (onBackOverrider) {
        model->OnBackOverrider = std::move(onBackOverrider);
    }
    _lastMenu.push_back(model);
}

void MenusHolder::RemoveFromLastMenu() {
    if (!_lastMenu.empty()) {
        _lastMenu.pop_back();
    }
}

void MenusHolder::RemoveFromLastMenu(const std::string& menuId) {
    for (auto it = _lastMenu.rbegin(); it != _lastMenu.rend(); ++it) {
        if ((*it)->Id == menuId) {
            // base() of a reverse iterator points one element past it, hence the step on first.
            // With [A, B, A], removing A erases index 2 and leaves [A, B].
            _lastMenu.erase(std::next(it).base());
            return;
        }
    }
}

void MenusHolder::RemoveAllLastMenu() {
    // Walk a copy: a page's Hide may change the stack.
    const auto stacked = _lastMenu;
    for (const auto& model : stacked) {
        if (model->Controller) {
            model->Controller->Hide();
        }
    }
    _lastMenu.clear();
}

void MenusHolder::OnResetMenu(const UIEvent::ResetMenu&) { RemoveAllLastMenu(); }

void MenusHolder::OnBack(const UIEvent::Back&) { Goback(); }
