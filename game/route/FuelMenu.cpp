/*
 * Lets the player choose a tank level on a slider and settles the litres with money or with a
 * rewarded advertisement. The station feeds in the level and capacity and supplies the two hooks,
 * OnCloseMenu and StartRefill; the dialog itself does not touch the tank. Every change of the
 * slider ends in UpdateAmount, whose _fuelNeeded is what OnPay charges for. Both ways of paying
 * meet in OnPay, and the pause is tied to OnEnable and OnDisable, so hiding the dialog in any way
 * releases it.
 */
#include "game/route/FuelMenu.hpp"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"

namespace {
bool PaysForFuel() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->gameMode != nullptr && gc->gameMode->IsPayBuyFuel();
}

void HideBigBanner() {
    if (AdManager::instance != nullptr) AdManager::instance->HideBigBanner();
}
}  // namespace

void FuelMenu::Awake() { Wire(); }

void FuelMenu::Start() {
    _capacity = 0.0f;
    Wire();
}

void FuelMenu::Wire() {
    // Once, and only when the dialog's controls are in place (a dialog built inactive wakes later).
    if (wired_ || !slider || !payButton) return;
    wired_ = true;
    // The listeners check this reference, so an event that arrives after the dialog is destroyed
    // is dropped.
    engine::Ref<FuelMenu> self(this);
    if (cancelButton) cancelButton->onClick.AddListener([self] {
        if (self) self->OnMenuClose();
    });
    payButton->onClick.AddListener([self] {
        if (self) self->OnPay(true);
    });
    if (adButton) adButton->onClick.AddListener([self] {
        if (self) self->WatchRewardedAd();
    });
    slider->onValueChanged.AddListener([self](float value) {
        if (self) self->OnSliderChanged(value);
    });
}

void FuelMenu::OnEnable() {
    Wire();
    pause_.Take();
    Initialize();
}

void FuelMenu::OnDisable() { pause_.Release(); }

void FuelMenu::SetCapacity(float litres) {
    _capacity = litres;
    // The slider's end is a whole number of litres: 150.4 gives 150.
    if (slider) slider->maxValue = std::nearbyint(litres);
}

void FuelMenu::SetCurrentLevel(float litres) {
    _fuelLevel = litres;
    // Set without notice, so that placing the current level is not handled as a choice by the
    // player.
    if (slider) slider->SetValueWithoutNotify(litres);
}

void FuelMenu::UpdateAmount() {
    const float wanted = slider ? slider->value() : _fuelLevel;
    // Litres to buy, not the level: from 40 to a wanted 100 is 60 litres, shown with a price of
    // 900.
    _fuelNeeded = wanted - _fuelLevel;
    const engine::Culture& culture = engine::Culture::Invariant();
    if (totalFuelText) totalFuelText->SetText(engine::Format::Composite("{0,3:0}", culture, _fuelNeeded) + " L");
    if (totalPriceText) {
        totalPriceText->SetText(engine::Format::Composite("{0,5:0}", culture, _fuelNeeded * kPricePerLitre));
    }
}

void FuelMenu::Initialize() {
    if (slider && slider->value() < _fuelLevel) slider->SetValueWithoutNotify(_fuelLevel);
    UpdateAmount();
    if (adButton) adButton->gameObject().SetActive(PaysForFuel());
}

void FuelMenu::OnSliderChanged(float value) {
    // The slider cannot go below what is in the tank. The correction is silent, as a notice would
    // call this method again.
    if (slider && value < _fuelLevel) slider->SetValueWithoutNotify(_fuelLevel);
    UpdateAmount();
}

void FuelMenu::OnMenuClose() {
    if (OnCloseMenu) OnCloseMenu();
}

bool FuelMenu::RefuseUnaffordable(float price) {
    const GameController* gc = GameController::Instance();
    const Player* player = gc != nullptr ? gc->player : nullptr;
    // The fraction is cut off before the comparison: 60.5 litres at 15 is 907.5, so a cash of 907
    // is enough. With no player the payment is refused.
    const int total = static_cast<int>(_fuelNeeded * price);
    if (player != nullptr && player->cash >= total) return false;
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Error;
    param->title = "popuptitle_fuelpayment";
    param->message = "warning_fuelpayment_error_out_money";
    // The dialog stays up behind the refusal, the game paused.
    param->actions.emplace_back("popup_yes", nullptr, true);
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
    return true;
}

void FuelMenu::OnPay(bool useMoney) {
    // With nothing to buy, the dialog stays open and only the banner goes.
    if (_fuelNeeded > 0.0f) {
        float price = kPricePerLitre;
        if (PaysForFuel()) {
            engine::Log::Info("buy fuel");
            EventManager::TriggerEvent(UIEvent::ShowLoading(false));
            // A price of 0 marks fuel earned by the advertisement, and the check of the cash below
            // is then skipped.
            price = useMoney ? kPricePerLitre : 0.0f;
        } else {
            engine::Log::Info("buy fuel 2");
        }
        if (PaysForFuel() && price > 0.0f && RefuseUnaffordable(price)) {
            HideBigBanner();
            return;
        }
        // The close hook runs before the refill hook; the -1 asks for the current level plus the
        // litres bought.
        OnMenuClose();
        if (StartRefill) StartRefill(price, -1.0f);
    }
    HideBigBanner();
}

void FuelMenu::WatchRewardedAd() {
    if (AdManager::instance == nullptr) return;
    // The offer's wait runs on the game's clock, so the game goes on while it lasts; the dialog goes
    // with it, so it is never up over a running game and is not paid twice.
    gameObject().SetActive(false);
    engine::Ref<FuelMenu> self(this);
    // One callback for the reward, one for an offer that ends without it; both check that the
    // dialog still exists.
    AdManager::instance->ShowRewardAd(
        [self] {
            if (self) self->OnVideoRewarded();
        },
        [self] {
            if (self) self->OfferAgain();
        });
}

void FuelMenu::OfferAgain() {
    // Only while a station still serves the dialog: one that went with its track took its hooks.
    if (!OnCloseMenu || !StartRefill) return;
    // Activation runs OnEnable, which takes the pause again and refreshes the figures.
    gameObject().SetActive(true);
    if (AdManager::instance != nullptr) AdManager::instance->ShowBigBanner();
}

void FuelMenu::OnVideoRewarded() { OnPay(false); }
