// Shows and hides the menu pages of a scene and keeps the back stack of the pages that were opened.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/UIEvent.hpp"

/// One registered page.
struct MenuModel {
    std::string Id;
    engine::Ref<MenuController> Controller;
    /// When set, going back from this page runs this in place of the page's Hide.
    std::function<void()> OnBackOverrider;
};

/// The menu holder of a scene. Pages are registered once, when the holder is loaded, from the
/// authored `Menus` list.
class MenusHolder : public engine::Behaviour {
public:
    /// Pages authored in the scene, in registration order.
    std::vector<std::shared_ptr<MenuModel>> Menus;

    /// Opens the page registered under `menuId`; an unknown id logs
    /// "No intialized menu with id:" followed by the id.
    void Goto(const std::string& menuId);
    void Goto(const std::shared_ptr<MenuModel>& model);
    /// Hides every stacked page, from the bottom to the top, and empties the back stack.
    void RemoveAllLastMenu();
    std::shared_ptr<MenuModel> GetCurrentMenu() const { return _currentMenu; }
    /// The back stack from the bottom to the top.
    const std::vector<std::shared_ptr<MenuModel>>& BackStack() const { return _lastMenu; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnResetMenu(const UIEvent::ResetMenu& message);

    std::map<std::string, std::shared_ptr<MenuModel>> _menusDictionary;
    std::vector<std::shared_ptr<MenuModel>> _lastMenu;
    std::shared_ptr<MenuModel> _currentMenu;
};
