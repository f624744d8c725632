// Base of every full-screen menu page, registered under a string id with the scene's menus holder.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"

class MenusHolder;

/// A menu page: a component on the page's root object. Show and Hide as a rule activate and
/// deactivate that object.
class MenuController : public engine::Behaviour {
public:
    /// The page's key in its holder.
    std::string MenuId;
    /// Never pushed on or removed from the back stack.
    bool StaticMenu = false;
    /// Showing this page does not hide the page beneath it.
    bool DontHideOther = false;
    /// The holder that registered the page; null for a page outside any holder. Lives in the
    /// same scene as the page.
    MenusHolder* Holder = nullptr;
    /// For the page's own use; the framework neither reads nor writes it.
    bool isShow = false;

    /// Called once when the holder registers the page.
    virtual void Init() {}
    /// Called when the holder is destroyed.
    virtual void Deinit() {}
    virtual void Show() = 0;
    virtual void Hide() = 0;

    void SetHolder(MenusHolder* holder) { Holder = holder; }
};
