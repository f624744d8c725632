// Base of every full-screen menu page, registered under a string id with the scene's menus holder.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

class MenusHolder;

/// A menu page: a component on the page's root object. Show and Hide as a rule activate and
/// deactivate that object; Show also binds the holder's navigator button when the page needs it.
class MenuController : public engine::Behaviour {
public:
    /// The page's key in its holder. A page with an empty id is skipped by the automatic search.
    std::string MenuId;
    /// Never pushed on or removed from the back stack (showing it still hides the top page
    /// unless DontHideOther).
    bool StaticMenu = false;
    /// Showing this page does not hide the page beneath it.
    bool DontHideOther = false;
    /// The holder that registered the page; empty for a page outside any holder.
    engine::Ref<MenusHolder> Holder;
    /// For the page's own use; the framework neither reads nor writes it.
    bool isShow = false;

    /// Called once when the holder registers the page.
    virtual void Init() {}
    /// Called when the holder is destroyed.
    virtual void Deinit() {}
    virtual void Show() = 0;
    virtual void Hide() = 0;

    void SetHolder(MenusHolder* holder);
    /// Closes this page through its holder (`Holder->Finish(MenuId)`); a page without a holder
    /// only deactivates its own object.
    void Finish();
};
