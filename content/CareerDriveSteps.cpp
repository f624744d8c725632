#include "content/CareerDriveSteps.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/BusDriver.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/InfoAreaController.hpp"
#include "game/core/Player.hpp"
#include "game/route/FuelMenu.hpp"
#include "game/route/GasStation.hpp"
#include "game/route/TollGate.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/UIController.hpp"

namespace {
/// Metres before a gate or station where the bus slows down, and the speed it slows to.
constexpr float kSlowDistance = 35.0f;
constexpr float kSlowSpeed = 4.0f;
/// Under a barrier raised for a traffic car: the bus creeps at this speed (m/s) until its rear end is
/// this far before the barrier, inside the gate's trigger.
constexpr float kCrawlSpeed = 1.5f;
constexpr float kRearInGate = 0.3f;

/// Metres along the bus's facing from the bus to `at` (negative when it lies behind).
float Ahead(const engine::Transform& bus, engine::Vector3 at) {
    const engine::Vector3 d = at - bus.position();
    const engine::Vector3 f = bus.forward();
    return d.x * f.x + d.z * f.z;
}
}  // namespace

CareerDriveSteps::CareerDriveSteps(BusDriver& driver, std::ostream& out, bool adsReady)
    : driver_(driver), out_(out), adsReady_(adsReady), cruise_(driver.cruiseSpeed),
      passengers_(driver, out, adsReady) {
    EventManager::AddListener<GameplayEvent::TollPaid>(this, &CareerDriveSteps::OnTollPaid);
    EventManager::AddListener<GameplayEvent::PayFuel>(this, &CareerDriveSteps::OnPayFuel);
}

CareerDriveSteps::~CareerDriveSteps() {
    EventManager::RemoveListener<GameplayEvent::TollPaid>(this, &CareerDriveSteps::OnTollPaid);
    EventManager::RemoveListener<GameplayEvent::PayFuel>(this, &CareerDriveSteps::OnPayFuel);
}

void CareerDriveSteps::OnTollPaid(const GameplayEvent::TollPaid& event) {
    ++tollsPaid_;
    pending_ = fmt::format("career: paid {} at gate {}", event.TotalPaid, event.TollGateId);
}

void CareerDriveSteps::OnPayFuel(const GameplayEvent::PayFuel& event) {
    ++fuelStops_;
    pending_ = fmt::format("career: paid {} for fuel", event.TotalPaid);
}

void CareerDriveSteps::PrintPending() {
    const GameController* gc = GameController::Instance();
    if (pending_.empty() || gc == nullptr || gc->player == nullptr) return;
    out_ << pending_ << fmt::format(", cash {}\n", gc->player->cash);
    pending_.clear();
}

bool CareerDriveSteps::TapNotification() {
    for (InfoAreaController* area : engine::FindObjectsOfType<InfoAreaController>()) {
        if (area->IsShown() && area->actionButton && area->actionButton->gameObject().activeInHierarchy()) {
            const InterfaceProbe::Section note = InterfaceProbe::Find("notification");
            out_ << "career: notification:";
            for (const std::string& line : note.lines) out_ << ' ' << line;
            out_ << '\n';
            area->actionButton->onClick.Invoke();
            return true;
        }
    }
    return false;
}

bool CareerDriveSteps::PressPopupLine(const std::string& part) {
    const InterfaceProbe::Section popup = InterfaceProbe::Find("popup");
    const auto button = std::find_if(popup.lines.begin(), popup.lines.end(), [&](const std::string& line) {
        return !line.empty() && line.front() == '[' && line.find(part) != std::string::npos;
    });
    if (button == popup.lines.end()) return false;
    out_ << "career: popup:";
    for (const std::string& line : popup.lines) out_ << ' ' << line;
    out_ << '\n';
    return InterfaceProbe::Press(button->substr(1, button->size() - 2));
}

bool CareerDriveSteps::WorkGate(TollGate& gate, float distance, float busHalfLength) {
    bool& done = done_[&gate];
    bool& beside = waiting_[&gate];
    // How far the gate lies ahead of the bus's rear end and of its front.
    const float rearToGate = distance + busHalfLength;
    const float noseToGate = distance - busHalfLength;
    // The gate's trigger reaches this far to either side of the barrier.
    const auto* trigger = gate.GetComponent<engine::BoxCollider>();
    const float halfDepth = trigger != nullptr ? trigger->size().z * 0.5f : 0.0f;
    const bool inGate = rearToGate >= -halfDepth && noseToGate <= halfDepth;
    const bool raisedForCar = gate.isGateOpening && gate.isPayingGate && !gate.playerPaid && !gate.playerDetected;
    if (done || distance > kSlowDistance) return false;
    const bool behindTheBus = (beside || raisedForCar) ? rearToGate < -halfDepth : distance < -2.0f;
    if (behindTheBus) return false;
    if (raisedForCar) {
        // Raised for a traffic car before the gate saw the bus: the bus creeps on under the arm until its
        // rear end is just inside the gate's trigger and stands there, beside the booth, until the car has
        // left and the gate sees the bus. The cars standing at the barrier are then beside the bus, not
        // ahead of it: an oncoming car stands for as long as it sees the bus ahead, and a bus waiting in
        // front of the barrier would keep it, and so the raised arm, there for ever.
        if (!beside) out_ << fmt::format("career: gate {} open for a traffic car, waiting beside the booth\n", gate.tollGateId);
        beside = true;
        crawl_ = true;
        return rearToGate <= kRearInGate;
    }
    if (gate.isGateOpening && (!gate.isPayingGate || gate.playerPaid)) {
        done = true;
        out_ << fmt::format("career: gate {} open\n", gate.tollGateId);
        return false;
    }
    // Gone on under a raised arm, the bus stands inside the gate's trigger until the gate, its arm down
    // again, sees it; before the trigger it drives on into it.
    if (!gate.playerDetected) {
        if (beside && !inGate) crawl_ = true;
        return beside && inGate;
    }
    if (AnswerGateRefusal(gate) || !cannotGoOn_.empty()) return true;
    if (!gate.playerPrompted && !gate.playerPaying) {
        TapNotification();
    } else if (gate.playerPrompted) {
        const bool refused = refused_[&gate];
        const bool ad = (adsReady_ && !adWatched_) || refused;
        if (PressPopupLine(ad ? "Watch an Ad" : gate.PriceText()) && ad) {
            adWatched_ = true;
            out_ << (refused ? "career: watching the advertisement for the fee the cash does not cover\n"
                             : "career: watching the advertisement for the fee\n");
        }
    }
    return true;
}

bool CareerDriveSteps::AnswerGateRefusal(TollGate& gate) {
    if (!InterfaceProbe::PopupShows("warning_tollpayment_error_out_money")) return false;
    out_ << "career: fee refused: " << InterfaceProbe::PopupLine() << '\n';
    if (!InterfaceProbe::PressPopupButton("popup_yes")) return true;
    refused_[&gate] = true;
    const int cash = GameController::Instance()->player->cash;
    if (adsReady_) {
        out_ << fmt::format("career: refusal acknowledged with cash {}, paying by advertisement instead\n", cash);
    } else {
        cannotGoOn_ = fmt::format("gate {} charges {}, the cash is {} and no advertisement is ready", gate.tollGateId,
                                  gate.Price(), cash);
        out_ << "career: refusal acknowledged; the bus cannot go on: " << cannotGoOn_ << '\n';
    }
    return true;
}

bool CareerDriveSteps::WorkStation(GasStation& station, float distance) {
    bool& done = done_[&station];
    if (done || !station.beingProcessed) return false;
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    FuelMenu* menu = ui != nullptr && ui->fuelMenu && ui->fuelMenu->activeSelf() ? ui->fuelMenu->GetComponent<FuelMenu>()
                                                                                 : nullptr;
    bool& refilling = refilling_[&station];
    if (menu != nullptr && !refilling) {
        menu->slider->SetValue(menu->slider->maxValue);
        out_ << fmt::format("career: fuel dialog, slider to {:.0f} L:{} for{}\n", menu->slider->value(),
                            menu->totalFuelText ? menu->totalFuelText->text() : "",
                            menu->totalPriceText ? menu->totalPriceText->text() : "");
        (menu->FuelNeeded() > 0.0f ? menu->payButton : menu->cancelButton)->onClick.Invoke();
        refilling = menu->FuelNeeded() > 0.0f;
        if (!refilling) done = true;
        return true;
    }
    if (menu != nullptr && refilling && AnswerFuelRefusal(*menu, done, refilling)) return true;
    if (refilling && !station.Refilling() && (menu == nullptr)) {
        done = true;
        const MachineController* machine = station.fuelBus.get();
        out_ << fmt::format("career: refilled, tank {:.1f} L\n", machine != nullptr ? machine->FuelLevel() : 0.0f);
        return false;
    }
    (void)distance;
    return true;
}

bool CareerDriveSteps::AnswerFuelRefusal(FuelMenu& menu, bool& done, bool& refilling) {
    if (!InterfaceProbe::PopupShows("warning_fuelpayment_error_out_money")) return false;
    out_ << "career: fill refused: " << InterfaceProbe::PopupLine() << '\n';
    if (!InterfaceProbe::PressPopupButton("popup_yes")) return true;
    // Back in the dialog: the slider goes down to the whole litres the cash pays for.
    const int cash = GameController::Instance()->player->cash;
    const float litres = std::floor(static_cast<float>(std::max(cash, 0)) / FuelMenu::kPricePerLitre);
    menu.slider->SetValue(std::min(menu.CurrentLevel() + litres, menu.slider->maxValue));
    if (menu.FuelNeeded() > 0.0f) {
        out_ << fmt::format("career: cash {} pays for {:.0f} L: slider to {:.0f} L:{} for{}\n", cash,
                            menu.FuelNeeded(), menu.slider->value(), menu.totalFuelText ? menu.totalFuelText->text() : "",
                            menu.totalPriceText ? menu.totalPriceText->text() : "");
        menu.payButton->onClick.Invoke();
        return true;
    }
    out_ << fmt::format("career: cash {} pays for no fuel: leaving the pump without\n", cash);
    menu.cancelButton->onClick.Invoke();
    refilling = false;
    done = true;
    return true;
}

void CareerDriveSteps::Step() {
    PrintPending();
    passengers_.Step();
    busy_ = false;
    GameController* gc = GameController::Instance();
    if (gc == nullptr || !gc->playerBus) return;
    // A new track brings new gates and stations, which may reuse the old ones' memory.
    const int track = gc->sceneController ? gc->sceneController->TrackIndex() : -1;
    if (track != track_) {
        track_ = track;
        done_.clear();
        refilling_.clear();
        waiting_.clear();
        refused_.clear();
    }
    const engine::Transform& bus = gc->playerBus->transform();
    const auto* body = gc->playerBus->GetComponent<engine::BoxCollider>();
    const float halfLength = body != nullptr ? body->size().z * 0.5f : 0.0f;
    bool hold = false;
    bool slow = false;
    crawl_ = false;
    for (TollGate* gate : engine::FindObjectsOfType<TollGate>()) {
        const float distance = Ahead(bus, gate->transform().position());
        hold = WorkGate(*gate, distance, halfLength) || hold;
        slow = slow || (!done_[gate] && distance > -2.0f && distance < kSlowDistance);
    }
    for (GasStation* station : engine::FindObjectsOfType<GasStation>()) {
        const float distance = Ahead(bus, station->transform().position());
        hold = WorkStation(*station, distance) || hold;
        slow = slow || (!done_[station] && distance > -4.0f && distance < kSlowDistance);
    }
    // A dialog no station of this track asked for (its station went with the last track) is closed.
    UIController* ui = gc->uiController.get();
    if (!hold && ui != nullptr && ui->fuelMenu && ui->fuelMenu->activeSelf()) {
        if (FuelMenu* menu = ui->fuelMenu->GetComponent<FuelMenu>(); menu != nullptr && menu->cancelButton) {
            out_ << "career: fuel dialog away from a station, cancelled\n";
            menu->cancelButton->onClick.Invoke();
        }
    }
    busy_ = hold || passengers_.Hold();
    driver_.hold = busy_;
    driver_.cruiseSpeed = slow || passengers_.Slow() ? std::min(cruise_, kSlowSpeed) : cruise_;
    if (crawl_) driver_.cruiseSpeed = std::min(driver_.cruiseSpeed, kCrawlSpeed);
}
