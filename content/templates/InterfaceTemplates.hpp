// Builders of the interface furniture every scene with menus carries: the popup page, the loading
// overlays, the notification area, the timed message line and the navigator button.
#pragma once

#include <string>

namespace engine {
class GameObject;
}
class InfoAreaController;
class LoadingListener;
class MenusHolder;
class PopupListener;
class PopupText;

/// Each builder makes its tree under `parent` and returns the tree's main component. Call them
/// inside a scene builder, before the scene's objects wake: the popup builder adds its page to
/// `holder->Menus`, which the holder registers when it wakes.
class InterfaceTemplates {
public:
    /// Menu id of the popup page.
    static constexpr const char* kPopupMenuId = "Popup";
    /// Sprite names of the popup's sprite bank.
    static constexpr const char* kPlaySprite = "icon_play";

    /// An always-active "PopupListener" object holding the inactive "Popup" page (a DontHideOther
    /// overlay) with its title, message, button template, buttons row, close cross ("CloseButton")
    /// and check box. With a holder the page is opened through it.
    static PopupListener* BuildPopup(engine::GameObject& parent, MenusHolder* holder);
    /// A "LoadingListener" object with the full-screen panel (message and bar) and the plain,
    /// see-through, text, streaming and advertisement overlays, all inactive.
    static LoadingListener* BuildLoadingListener(engine::GameObject& parent);
    /// A "InfoArea" object with the notification panel (text and an inactive action button) parked
    /// at its hidden position.
    static InfoAreaController* BuildNotificationArea(engine::GameObject& parent);
    /// An inactive "PopupText" line.
    static PopupText* BuildPopupText(engine::GameObject& parent);
    /// The holder's navigator button ("Navigator") with its back arrow and close cross.
    static void BuildNavigator(engine::GameObject& parent, MenusHolder& holder);

private:
    static engine::GameObject& MakeUiObject(const std::string& name, engine::GameObject& parent);
    static engine::GameObject& MakeText(const std::string& name, engine::GameObject& parent, const std::string& text);
    static engine::GameObject& MakeButton(const std::string& name, engine::GameObject& parent, const std::string& label);
    static engine::GameObject& MakeOverlay(const std::string& name, engine::GameObject& parent);
};
