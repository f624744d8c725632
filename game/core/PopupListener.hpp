// Opens the popup page on the frame after a UIEvent::ShowPopup request.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Popup.hpp"
#include "game/core/UIEvent.hpp"

/// A component beside the popup page (on an object that stays active while the page is hidden).
/// Each request waits one frame, fills the page and opens it through the holder, so a second
/// request while the popup is on top refills it in place. While HoldCurrentPopup is set, requests
/// are dropped.
class PopupListener : public engine::Behaviour {
public:
    engine::Ref<::Popup> Popup;
    bool HoldCurrentPopup = false;
    /// May be empty: the popup's Show is then called directly and the page is on no back stack.
    engine::Ref<MenusHolder> menusHolder;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnShowPopup(const UIEvent::ShowPopup& message);
    /// `pausedBefore`: the game was paused when the popup was asked for.
    engine::Routine OpenNextFrame(std::shared_ptr<PopupParam> param, bool pausedBefore);
};
