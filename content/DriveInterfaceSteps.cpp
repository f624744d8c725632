/*
 * Watches and works the interface during a drive, one small advance per engine frame. Step first
 * prints signs left pending by a spawn message, then reports pause-menu changes, moves the crane
 * request on and lets the popup helper answer. The controllers are looked up afresh on each call,
 * so no pointer to them is kept between frames. The crane request lives in flags that go from
 * asked to paid and end in done or refused; NewRoute clears them so the next route can ask again.
 */
#include "content/DriveInterfaceSteps.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "content/InterfaceProbe.hpp"
#include "content/templates/DriveInterface.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameState.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/RestMenuContainer.hpp"
#include "game/route/SignPostController.hpp"
#include "game/route/SignPostText.hpp"
#include "game/route/UIController.hpp"

namespace {
// Null while there is no game controller or it has no interface, so callers test the result before
// using it.
UIController* Interface() {
    GameController* gc = GameController::Instance();
    return gc != nullptr ? gc->uiController.get() : nullptr;
}

// Gives null both when there is no pause menu and when it is closed. The test is on the whole
// hierarchy, so a menu under a hidden parent counts as closed too.
RestMenuContainer* OpenPauseMenu() {
    UIController* ui = Interface();
    if (ui == nullptr || !ui->pauseMenu || !ui->pauseMenu->activeInHierarchy()) {
        return nullptr;
    }
    return ui->pauseMenu->GetComponent<RestMenuContainer>();
}

std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->PlainText() : std::string(); }

// A missing or hidden button gives an empty string, which lets callers leave it out of a printed
// line.
std::string ButtonLabel(const engine::Ref<engine::Button>& button) {
    if (!button || !button->gameObject().activeInHierarchy()) {
        return {};
    }
    const auto* text = button->gameObject().GetComponentInChildren<engine::Text>();
    return text != nullptr ? "[" + text->PlainText() + "]" : std::string();
}
}  // namespace

// The event manager is given this object's address, so the destructor has to remove the same pair
// of event and method.
DriveInterfaceSteps::DriveInterfaceSteps(engine::ScriptedInputSource& keys, std::ostream& out)
    : keys_(keys), out_(out), popups_(out) {
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &DriveInterfaceSteps::OnSpawnedOnPortal);
}

DriveInterfaceSteps::~DriveInterfaceSteps() {
    EventManager::RemoveListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &DriveInterfaceSteps::OnSpawnedOnPortal);
}

void DriveInterfaceSteps::OnSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event) {
    // The signs fill themselves from the same message; they are read once every listener has run.
    signsPending_ = true;
    // Only the latest portal is kept: two spawns before the next Step give one printed line, for
    // the second portal.
    portal_ = event.Properties.PortalId;
}

void DriveInterfaceSteps::Step(float dt) {
    if (signsPending_) {
        signsPending_ = false;
        PrintSigns();
    }
    WatchPauseMenu();
    WorkCrane(dt);
    popups_.Step();
}

// The cash noted for the crane needs no reset, because it is written again whenever F5 is pressed.
void DriveInterfaceSteps::NewRoute() {
    pauseMenuOpen_ = false;
    going_ = 0.0f;
    craneAsked_ = cranePaid_ = craneDone_ = craneRefused_ = false;
    popups_.NewRoute();
}

void DriveInterfaceSteps::WatchPauseMenu() {
    RestMenuContainer* menu = OpenPauseMenu();
    const bool open = menu != nullptr;
    // Only a change is printed; without this test the menu would be listed again on every frame it
    // stays open.
    if (open == pauseMenuOpen_) {
        return;
    }
    pauseMenuOpen_ = open;
    if (!open) {
        out_ << "drive: pause menu closed\n";
        return;
    }
    std::string line = "drive: pause menu open:";
    for (const auto* button : {&menu->closeButton, &menu->settingButton, &menu->exitButton, &menu->exitMultiplayerButton}) {
        if (const std::string label = ButtonLabel(*button); !label.empty()) line += " " + label;
    }
    out_ << line << '\n';
}

bool DriveInterfaceSteps::PressResume() {
    RestMenuContainer* menu = OpenPauseMenu();
    return menu != nullptr && menu->closeButton && menu->closeButton->Click();
}

// The pause button is clicked only while the menu is closed. The menu is then looked up again in
// the same call, so leaving works only if that click opened it at once; otherwise the result is
// false.
bool DriveInterfaceSteps::LeaveRoute() {
    UIController* ui = Interface();
    HUDController* hud = ui != nullptr ? ui->CarInput() : nullptr;
    if (OpenPauseMenu() == nullptr && hud != nullptr && hud->pauseButton) {
        if (auto* button = hud->pauseButton->GetComponent<engine::Button>()) button->Click();
    }
    // Called here as well as from Step so that the opening is printed before the line about
    // leaving.
    WatchPauseMenu();
    RestMenuContainer* menu = OpenPauseMenu();
    if (menu == nullptr || !menu->exitButton) {
        return false;
    }
    out_ << "drive: leaving the route with " << ButtonLabel(menu->exitButton) << '\n';
    return menu->exitButton->Click();
}

// Runs one stage per call and returns, so that the engine gets a frame between pressing F5,
// pressing the pay button and looking for the outcome.
void DriveInterfaceSteps::WorkCrane(float dt) {
    GameController* gc = GameController::Instance();
    if (!crane || craneDone_ || craneRefused_ || gc == nullptr || gc->player == nullptr) {
        return;
    }
    if (!craneAsked_) {
        // Time counts only while the game is ongoing and the start position is detected. Other
        // frames add nothing but do not reset the sum: with craneAt 4.0 and steps of 0.5 s, eight
        // such frames are needed, in a row or not.
        const bool going = gc->GetGameState() == GameState::ON_GOING && gc->sceneController &&
                           gc->sceneController->StartDetectPos();
        going_ += going ? dt : 0.0f;
        if (going_ >= craneAt) {
            craneAsked_ = true;
            // Noted before the key is tapped, so that the price can later be told from the
            // difference.
            cashBefore_ = gc->player->cash;
            keys_.Tap(engine::KeyCode::F5);
            out_ << "drive: F5 pressed, the crane service is offered\n";
        }
        return;
    }
    UIController* ui = Interface();
    // cranePaid_ means that the pay button was pressed, not that money was taken, so a refusal is
    // looked for before success. If the acknowledging button cannot be pressed, the flag stays
    // false and the next call tries again.
    if (cranePaid_ && InterfaceProbe::PopupShows("warning_craneservice_error_out_money")) {
        out_ << "drive: crane refused: " << InterfaceProbe::PopupLine() << '\n';
        craneRefused_ = InterfaceProbe::PressPopupButton("popup_yes");
        if (craneRefused_) out_ << fmt::format("drive: refusal acknowledged, driving on with cash {}\n", gc->player->cash);
        return;
    }
    if (!cranePaid_) {
        const InterfaceProbe::Section popup = InterfaceProbe::Find("popup");
        const std::string price = UIController::CranePriceText();
        // The pay button is recognised by the price in its label; the bracket tells it from
        // message text that names the same price.
        const auto pay = std::find_if(popup.lines.begin(), popup.lines.end(), [&](const std::string& line) {
            return line.find(price) != std::string::npos && line.front() == '[';
        });
        // The offer is not on screen yet, so the next call looks again.
        if (pay == popup.lines.end()) {
            return;
        }
        out_ << "drive: crane offer: " << InterfaceProbe::PopupLine() << '\n';
        // Press takes the label without its brackets: "[Pay 500]" has nine characters, and
        // substr(1, 7) leaves "Pay 500".
        cranePaid_ = InterfaceProbe::Press(pay->substr(1, pay->size() - 2));
        return;
    }
    // The job is over once the reset flag has dropped and the game is ongoing again. The position
    // is read only then, so it is where the bus was put down.
    if (ui != nullptr && !ui->_doReset && gc->GetGameState() == GameState::ON_GOING) {
        craneDone_ = true;
        const engine::Vector3 at = gc->playerBus ? gc->playerBus->transform().position() : engine::Vector3::zero();
        out_ << fmt::format("drive: the crane set the bus down at ({:.1f}, {:.1f}, {:.1f}), paid {}, cash {}\n", at.x,
                            at.y, at.z, cashBefore_ - gc->player->cash, gc->player->cash);
    }
}

std::string DriveInterfaceSteps::PanelStatus() {
    UIController* ui = Interface();
    const MinimapPlacement* panel = ui != nullptr ? ui->minimapPlacement() : nullptr;
    if (panel == nullptr) {
        return {};
    }
    return fmt::format(" | panel passengers {}, cash {}, speed {} km/h, fuel {} L", TextOf(panel->passengerText),
                       TextOf(panel->cashText), TextOf(panel->speedText), TextOf(panel->fuelText));
}

// Boards that are hidden are skipped, and so are empty slots: slots reading "A", "" and "B" print
// as [A / B]. A post with two visible boards appears twice under its name.
void DriveInterfaceSteps::PrintSigns() {
    std::string line = "drive: signs at " + portal_ + ":";
    for (SignPostController* post : engine::FindObjectsOfType<SignPostController>()) {
        for (const auto& board : post->signBoards) {
            if (!board || !board->gameObject().activeInHierarchy()) continue;
            std::string shown;
            for (const SignSlot& slot : board->Slots) {
                if (slot.Label && !slot.Label->text().empty()) shown += (shown.empty() ? "" : " / ") + slot.Label->text();
            }
            line += " " + post->gameObject().name() + " [" + shown + "]";
        }
    }
    for (SignPostText* text : engine::FindObjectsOfType<SignPostText>()) {
        line += " " + text->gameObject().name() + " [" + TextOf(text->text) + "]";
    }
    for (SignGateController* gate : engine::FindObjectsOfType<SignGateController>()) {
        line += " welcome [" + TextOf(gate->GateWelcomeText) + "]";
    }
    out_ << line << '\n';
}
