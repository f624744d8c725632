/*
 * Recognises which of three popups is open by its message and answers it with one of its own
 * buttons. An advertisement refill takes two rounds: one Step presses the advertisement button,
 * and a later one confirms the popup that reports the refill. No answer is remembered except the
 * end of the route, so a popup that stays open is answered again on the next Step.
 */
#include "content/DrivePopupSteps.hpp"

#include <algorithm>
#include <cctype>
#include <climits>

#include <fmt/format.h>

#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Popup.hpp"
#include "game/core/Player.hpp"

namespace {
// Language keys of the popups and buttons answered here.
constexpr const char* kRunOutMessage = "popupmessage_fuelrunout";
constexpr const char* kPayButton = "popup_paymentalt_money";
constexpr const char* kAdButton = "popup_paymentalt_ad";
constexpr const char* kExitButton = "popup_exit";
constexpr const char* kAdRefillMessage = "popup_fuel_ad_exchanged";
constexpr const char* kGameOverMessage = "popupmessage_gameover";
constexpr const char* kOkButton = "popup_ok";

// Without a player the cash counts as 0, so no positive price can be paid.
int Cash() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->player != nullptr ? gc->player->cash : 0;
}
}  // namespace

DrivePopupSteps::DrivePopupSteps(std::ostream& out) : out_(out) {}

// Separators are skipped and digits shifted in: "Rp. 1.400" goes through 1, 14 and 140 to 1400.
int DrivePopupSteps::PriceOn(const std::string& label) {
    long long amount = 0;
    for (const char c : label) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) continue;
        // More digits than any price has count as unaffordable, never as a wrapped number.
        amount = std::min(amount * 10 + (c - '0'), static_cast<long long>(INT_MAX));
    }
    return static_cast<int>(amount);
}

void DrivePopupSteps::NewRoute() { routeLeft_ = false; }

void DrivePopupSteps::PrintTank(const char* how) {
    const GameController* gc = GameController::Instance();
    const MachineController* machine =
        gc != nullptr && gc->playerBus ? gc->playerBus->GetComponent<MachineController>() : nullptr;
    out_ << fmt::format("drive: tank refilled {}, {:.1f} L, cash {}\n", how,
                        machine != nullptr ? machine->FuelLevel() : 0.0f, Cash());
}

void DrivePopupSteps::AnswerRunOut() {
    const std::string pay = InterfaceProbe::PopupButton(kPayButton);
    const int price = PriceOn(pay);
    const int cash = Cash();
    // A missing pay button also gives price 0, which any cash would cover, so the label has to be
    // tested as well.
    if (!pay.empty() && cash >= price) {
        out_ << fmt::format("drive: out of fuel with cash {}: paying {} for the emergency refill\n", cash, price);
        if (InterfaceProbe::PressPopupButton(kPayButton)) PrintTank("for money");
        return;
    }
    if (adsReady && !InterfaceProbe::PopupButton(kAdButton).empty()) {
        out_ << fmt::format("drive: out of fuel with cash {}, less than the refill's {}: watching the advertisement\n", cash, price);
        // The tank is not printed here, since the refill is confirmed by a popup of its own, which
        // Step handles.
        InterfaceProbe::PressPopupButton(kAdButton);
        return;
    }
    out_ << fmt::format("drive: out of fuel with cash {}, less than the refill's {}{}: giving the route up\n", cash, price,
                        adsReady ? "" : " and no advertisement ready");
    InterfaceProbe::PressPopupButton(kExitButton);
}

void DrivePopupSteps::Step() {
    // Leaves early on frames without a popup, before any message is compared.
    if (engine::FindObjectOfType<Popup>() == nullptr) return;
    const bool runOut = InterfaceProbe::PopupShows(kRunOutMessage);
    const bool adRefill = !runOut && InterfaceProbe::PopupShows(kAdRefillMessage);
    const bool gameOver = !runOut && !adRefill && InterfaceProbe::PopupShows(kGameOverMessage);
    if (!runOut && !adRefill && !gameOver) return;
    out_ << "drive: popup: " << InterfaceProbe::PopupLine() << '\n';
    if (runOut) {
        AnswerRunOut();
    } else if (adRefill) {
        if (InterfaceProbe::PressPopupButton(kOkButton)) PrintTank("after the advertisement");
    } else if (InterfaceProbe::PressPopupButton(kOkButton)) {
        // Set only when the button was really pressed; a failed press leaves the route running and
        // is tried again.
        routeLeft_ = true;
        out_ << "drive: game over confirmed, the route ends\n";
    }
}
