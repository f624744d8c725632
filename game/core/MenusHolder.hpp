// Shows and hides the menu pages of a scene, keeps the back stack of the pages that were opened
// and drives the one shared navigator button.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/UIEvent.hpp"

/// One registered page. Models are shared between the authored list, the registry and the back
/// stack, so an overrider stored on one is seen by all.
struct MenuModel {
    std::string Id;
    engine::Ref<MenuController> Controller;
    /// When set, going back from this page, or finishing it, runs this in place of the page's Hide.
    /// It stays on the model until replaced.
    std::function<void()> OnBackOverrider;
};

/// The menu holder of a scene. Pages are registered once, when the holder is loaded, from the
/// authored `Menus` list and, with `UseAutomaticPopulate`, from every page found below the
/// holder's object. The Escape key (the device's back button) presses the navigator button.
class MenusHolder : public engine::Behaviour {
public:
    enum class NavigatorType { Back = 0, Close = 1, Custom = 2 };

    /// The one shared navigator button.
    engine::Ref<engine::Button> _navigatorButton;
    /// The close cross and the back arrow drawn on the navigator button.
    engine::Ref<engine::GameObject> CloseSign;
    engine::Ref<engine::GameObject> BackSign;
    /// Also register every page found under the holder's object (inactive ones included).
    bool UseAutomaticPopulate = false;
    /// Pages authored in the scene, in registration order; pages found automatically are appended.
    std::vector<std::shared_ptr<MenuModel>> Menus;

    /// Opens the page registered under `menuId`; an unknown id logs
    /// "No intialized menu with id:" followed by the id.
    void Goto(const std::string& menuId);
    /// Opens the page registered under the controller's MenuId.
    void Goto(MenuController* controller);
    void Goto(const std::shared_ptr<MenuModel>& model);
    /// Goes back one page: with two or more stacked pages the top is hidden (or its overrider
    /// runs), taken off and the new top shown. The top, if any, becomes current.
    void Goback();
    /// Hides the page (or runs its overrider); unless it is static, takes its first occurrence
    /// off the back stack and shows the page then on top. The current page is not changed.
    void Finish(const std::string& menuId);
    /// Hides a registered page without touching the back stack.
    void Close(const std::string& menuId);
    std::shared_ptr<MenuModel> GetCurrentMenu() const { return _currentMenu; }
    /// One binding of the navigator button; `serial` counts the bindings made (0: never bound).
    struct NavigatorBinding {
        NavigatorType type = NavigatorType::Back;
        std::function<void()> onClick;
        std::uint64_t serial = 0;
    };

    /// Rebinds the navigator button; `onClick` may be empty. The page shown last owns the button.
    void SetupNavigator(NavigatorType type, std::function<void()> onClick);
    /// The binding made last, so that an overlay page can hand the button back when it closes.
    const NavigatorBinding& CurrentNavigator() const { return _navigator; }
    /// Binds the navigator button as `binding` did; a never-made binding leaves it without listeners.
    void RestoreNavigator(const NavigatorBinding& binding);
    /// Pushes a page without showing or hiding anything; a given overrider is stored on its model.
    void AddLastMenu(const std::string& menuId, std::function<void()> onBackOverrider = {});
    void AddLastMenu(const std::shared_ptr<MenuModel>& model, std::function<void()> onBackOverrider = {});
    /// Removes the top entry of the back stack; nothing is shown or hidden.
    void RemoveFromLastMenu();
    /// Removes the topmost entry with this id; nothing is shown or hidden.
    void RemoveFromLastMenu(const std::string& menuId);
    /// Hides every stacked page, from the bottom to the top, and empties the back stack.
    void RemoveAllLastMenu();
    /// The registered model of an id, or null.
    std::shared_ptr<MenuModel> Find(const std::string& menuId) const;
    /// The back stack from the bottom to the top.
    const std::vector<std::shared_ptr<MenuModel>>& BackStack() const { return _lastMenu; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Register(const std::shared_ptr<MenuModel>& model);
    void PopulateFromChildren();
    static void HideOrOverride(const MenuModel& model);
    static void ShowPage(const std::shared_ptr<MenuModel>& model);
    void SetSigns(bool backShown, bool closeShown);
    void OnResetMenu(const UIEvent::ResetMenu& message);
    void OnBack(const UIEvent::Back& message);

    std::map<std::string, std::shared_ptr<MenuModel>> _menusDictionary;
    std::vector<std::shared_ptr<MenuModel>> _lastMenu;
    std::shared_ptr<MenuModel> _currentMenu;
    NavigatorBinding _navigator;
};
