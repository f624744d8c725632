// The fuel tank of MachineController: first filling, usage per metre driven, run-out and its popup.
#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"

namespace {
// Without a controller this is false, so SetupFuel then leaves the level alone and
// KeepFuelInCareer writes nothing.
bool InCareer() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->gameMode == GameMode::CAREER_MODE;
}

// A key with no translation comes back unchanged, so a button still gets a label.
std::string Translate(const std::string& key) {
    const GameController* gc = GameController::Instance();
    if (gc == nullptr) {
        return key;
    }
    return gc->GetLanguage(key).value_or(key);
}

/// Runs `call` on the machine when it still exists: the popup's buttons may be clicked after the
/// bus has gone with its route.
std::function<void()> OnMachine(MachineController* machine, void (MachineController::*call)()) {
    // The lambda holds an engine::Ref rather than the raw pointer and resolves it only when
    // clicked; if the machine is gone by then, the click does nothing.
    return [target = engine::Ref<MachineController>(machine), call] {
        if (MachineController* live = target.get()) {
            (live->*call)();
        }
    };
}
}  // namespace

void MachineController::SetupFuel() {
    if (!InCareer()) {
        return;
    }
    const float saved = GameMode::CAREER_MODE->LastFuel();
    // Only a real level is taken (no empty value, NaN, infinity or negative), and never more than fits.
    if (saved != JsonDatabase::GameplayData::EMPTY_FLOAT && std::isfinite(saved) && saved >= 0.0f) {
        // A saved level of exactly 0 is kept, so reloading a career does not refill an empty tank.
        // With a capacity of 100, a saved 130 becomes 100.
        fuelLevel_ = std::min(saved, capacity);
        defaultFuelIsSet = true;
        engine::Log::Info(fmt::format("career-pref fuel: {}", fuelLevel_));
    } else {
        ResetFuel();
        engine::Log::Info(fmt::format("career-empty fuel: {}", fuelLevel_));
    }
}

void MachineController::SetFuel(float litres) { fuelLevel_ = litres; }

// Neither this nor SetFuel limits the level. Usage may push it slightly below zero between two
// checks, which CheckFuelRunOut still treats as empty.
void MachineController::UpdateFuel(float litres) { fuelLevel_ += litres; }

void MachineController::KeepFuelInCareer() const {
    if (InCareer()) {
        GameMode::CAREER_MODE->KeepFuel(fuelLevel_);
    }
}

// Sets the level in memory only; a career keeps it once KeepFuelInCareer is called.
void MachineController::ResetFuel() {
    engine::Log::Info(fmt::format("Setelah direset, bensin sekarang jadi:{}", kFirstFilling));
    fuelLevel_ = kFirstFilling;
    defaultFuelIsSet = true;
}

// The flag has to be true before the routine starts, because CalculateUsage tests it first and
// would end at once.
void MachineController::StartFuelCalculation() {
    fuelCalculation = true;
    RestartUsage();
}

void MachineController::RestartUsage() {
    // A sequence still waiting for its next step would otherwise keep running beside the new one
    // and use the fuel twice over.
    StopRoutine(usageRoutine_);
    usageRoutine_ = StartRoutine(CalculateUsage());
}

// Each pass takes the fuel for one interval and then waits for that interval. At 10 m/s, with an
// interval of 0.5 s and 0.001 litres per metre, a pass takes 0.005 litres. Once the flag turns
// false the loop ends for good, so setting it again is not enough: RestartUsage must start a new
// routine.
engine::Routine MachineController::CalculateUsage() {
    while (fuelCalculation) {
        const GameController* gc = GameController::Instance();
        // The wait below runs on real time, so a pause has to be tested for here. While paused,
        // the loop looks again each frame and takes no fuel.
        if (gc != nullptr && gc->GetGameState() == GameState::ON_PAUSED) {
            co_await engine::NextFrame();
            continue;
        }
        // A missing vehicle counts as standing still. The absolute value below makes reversing use
        // fuel like driving forward.
        const float speed = vController ? vController->speed() : 0.0f;
        UpdateFuel(-std::fabs(speed) * updateInSeconds * perMeterConsumption);
        co_await engine::WaitForSecondsRealtime(updateInSeconds);
    }
}

// Reacts once per run-out: clearing the flag makes later calls return at the top and also ends the
// usage loop, until one of the refills sets it again.
void MachineController::CheckFuelRunOut() {
    if (!fuelCalculation) {
        return;
    }
    // Tenths rounded half to even (the default rounding mode): 0.05 litres counts as empty.
    const float rounded = std::nearbyint(fuelLevel_ * 10.0f) / 10.0f;
    // A level of 0.04 rounds to 0 and runs out, while 0.06 rounds to 0.1 and drives on. Negative
    // levels run out too.
    if (rounded > 0.0f) {
        return;
    }
    ShowFuelRunOutPopup();
    fuelCalculation = false;
    if (GameController* gc = GameController::Instance()) {
        gc->SetGameState(GameState::ON_PAUSED);
    }
}

void MachineController::ShowFuelRunOutPopup() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "fuelrunout_title";
    param->message = "popupmessage_fuelrunout";
    // The refill through TriggerFuelRunOut is offered in career mode only; the other two buttons
    // appear in every mode.
    if (InCareer()) {
        param->actions.emplace_back("popup_paymentalt_ad", OnMachine(this, &MachineController::TriggerFuelRunOut),
                                    false, false, engine::Color32{0, 188, 32, 255},
                                    PopupAction::ButtonImage{"icon_play", {20.0f, 20.0f}, {-28.0f, 0.0f}}, true);
    }
    const GameController* gc = GameController::Instance();
    // The price shown follows the same condition that ExchangeEmptyFuel tests again on the click,
    // so keep the two in step, or the label and the charge will differ.
    const bool charged = gc != nullptr && gc->gameMode != nullptr && gc->gameMode->IsPayFuelExchange();
    const std::string price = charged ? fmt::format("Rp {}", kRefillPrice) : Translate("popup_paymentalt_free");
    param->actions.emplace_back(Translate("popup_paymentalt_money") + "\n(" + price + ")",
                                OnMachine(this, &MachineController::ExchangeEmptyFuel), false, false, std::nullopt,
                                std::nullopt, false);
    // Leaving needs no machine, so this handler captures nothing and works after the bus has gone.
    param->actions.emplace_back("popup_exit", [] {
        EventManager::TriggerEvent(GameplayEvent::GameOver(nullptr, nullptr));
    });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void MachineController::ExchangeEmptyFuel() {
    GameController* gc = GameController::Instance();
    const bool charged = gc != nullptr && gc->gameMode != nullptr && gc->gameMode->IsPayFuelExchange();
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    fuelCalculation = true;
    RestartUsage();
    // Assigned rather than added, so whatever was left in the tank, or a first interval already
    // taken by the restarted routine, does not matter.
    fuelLevel_ = capacity * kEmergencyRefillShare;
    KeepFuelInCareer();
    // No balance test: the money may become negative.
    if (charged && gc->player != nullptr) {
        // The cash changes before KeepMoney, so that the kept amount includes the charge.
        gc->player->AddCash(-kRefillPrice);
        gc->gameMode->KeepMoney();
    }
}

// Refills nothing by itself: the fuel arrives only when popup_ok is clicked, and no cash is taken.
// The level is the same share of capacity as in ExchangeEmptyFuel.
void MachineController::TriggerFuelRunOut() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("process fuel run out", LoadingMode::Plain, true, nullptr));
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "complete_title";
    param->message = "popup_fuel_ad_exchanged";
    // Held as a Ref for the same reason as in OnMachine: the click may come after the machine has
    // gone.
    param->actions.emplace_back("popup_ok", [target = engine::Ref<MachineController>(this)] {
        if (MachineController* machine = target.get()) {
            machine->fuelLevel_ = machine->capacity * kEmergencyRefillShare;
            machine->KeepFuelInCareer();
            machine->fuelCalculation = true;
            machine->RestartUsage();
        }
    });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}
