// The menu scene's companion of the menu holder: the header bar on request and the scene's overlay components.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/PopupText.hpp"
#include "game/core/UIEvent.hpp"

/// Shows or hides the header bar on UIEvent::ShowDisplayHeader and keeps references to the
/// scene's overlay components for the title flow and the pages.
class Menus : public engine::Behaviour {
public:
    /// The header bar page (a HeaderMenu); its object is activated and deactivated on request.
    engine::Ref<MenuController> headerMenu;
    /// The garage page (a GarageMenu).
    engine::Ref<MenuController> garageMenu;
    engine::Ref<PopupText> popupText;
    engine::Ref<LoadingListener> loadingListener;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnShowDisplayHeader(const UIEvent::ShowDisplayHeader& message);
};
