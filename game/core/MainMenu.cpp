/*
 * Runs the main menu page: Start wires the buttons, and their handlers either ask the holder to go
 * to another page, animate the slide panel or lead to the exit prompt. Show activates the page and
 * gives the holder's navigator button the prompt as its action. Quitting takes two steps, since
 * only the prompt's yes action reaches the quit call. Callbacks hold a Ref to the page and test it
 * before use, because they can outlive the page.
 */
#include "game/core/MainMenu.hpp"

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/route/GameMode.hpp"

void MainMenu::OnEnable() {
    if (isLoaded) {
        return;
    }
    // Runs on the first enable only; isLoaded then makes later enables return early.
    LoadBusModel::ReloadCurrentSelectedBus();
    isLoaded = true;
}

void MainMenu::OnDisable() { engine::Log::Info("[MAIN MENU] disabled"); }

void MainMenu::Start() {
    engine::Ref<MainMenu> self(this);
    const auto bind = [&self](const engine::Ref<engine::Button>& button, void (MainMenu::*handler)()) {
        if (button) {
            // The inner lambda copies self, while bind only refers to the local one, which is gone
            // once Start returns.
            button->onClick.AddListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
        }
    };
    bind(careerModeButton, &MainMenu::CareerModeBtnOnClick);
    bind(garageButton, &MainMenu::GarageBtnOnClick);
    bind(shopButton, &MainMenu::ShopBtnOnClick);
    bind(settingButton, &MainMenu::SettingBtnOnClick);
    bind(slideButton, &MainMenu::SlideBtnOnClick);
}

void MainMenu::Show() {
    gameObject().SetActive(true);
    // A page without a holder is still shown, but no navigator action is bound.
    if (Holder) {
        engine::Ref<MainMenu> self(this);
        Holder->SetupNavigator(MenusHolder::NavigatorType::Close, [self] {
            if (self) self->OnPromptExit();
        });
    }
}

void MainMenu::Hide() { gameObject().SetActive(false); }

void MainMenu::Open(const char* menuId) {
    if (Holder) {
        Holder->Goto(menuId);
    }
}

void MainMenu::CareerModeBtnOnClick() {
    // The mode is set before the route page opens, so that page can already read it when shown.
    if (GameController* controller = GameController::Instance()) {
        controller->gameMode = GameMode::CAREER_MODE;
    }
    Open(MenuNames::RouteSelection);
}

void MainMenu::GarageBtnOnClick() { Open(MenuNames::GarageMenu); }

void MainMenu::ShopBtnOnClick() { Open(MenuNames::ShopMenu); }

void MainMenu::SettingBtnOnClick() { Open(MenuNames::SettingsMenu); }

void MainMenu::SlideBtnOnClick() {
    if (slidePanel) {
        engine::Transform& panel = slidePanel->transform();
        engine::Vector3 mirrored = panel.position();
        // A panel at x = 300 moves to -300, and the next press after the slide brings it back; y
        // and z are kept.
        mirrored.x = -mirrored.x;
        engine::DOMove(panel, mirrored, kSlideSeconds)->SetEase(engine::Ease::OutQuart);
    }
    if (arrow) {
        engine::Transform& turned = arrow->transform();
        // Picked from the angle at the press: exactly 0 gives -90, other angles give 90.
        const float endZ = turned.eulerAngles().z == 0.0f ? -90.0f : 90.0f;
        engine::DORotateZ(turned, endZ, kSlideSeconds)->SetEase(engine::Ease::OutQuart);
    }
}

void MainMenu::OnPromptExit() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "confirmationdialogue_areyousure";
    param->message = "confirmationdialogue_exitgame";
    param->showCloseButton = false;
    engine::Ref<MainMenu> self(this);
    // Each action pairs a text id with its callback, and both are added before the event hands
    // param over.
    param->actions.emplace_back("popup_yes", [self] {
        if (self) self->OnExitGameBtnDown();
    });
    // Cancelling only writes a log line; the page stays as it was.
    param->actions.emplace_back("notlogedin_cancel", [] { engine::Log::Info("Cancel"); });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void MainMenu::OnExitGameBtnDown() {
    engine::Log::Info("Exit game");
    engine::Application::Quit();
}
