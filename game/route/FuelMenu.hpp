// The fuel dialog of a gas station: the slider to the wanted tank level, its litres and price, pay or advertisement.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/route/GamePause.hpp"

/// Lives in the driving interface as UIController::fuelMenu. While it is active the game is
/// paused; closing it returns the game to the state before, once. The slider holds the tank level
/// the player wants (never below the current level); the price is 15 a litre, or nothing after an
/// advertisement. A money payment the player cannot afford is refused and the dialog stays open.
/// Asking for the advertisement closes the dialog while the offer runs; the reward buys the
/// litres, and an offer that ends without it opens the dialog again.
class FuelMenu : public engine::Behaviour {
public:
    static constexpr float kPricePerLitre = 15.0f;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> totalFuelText, totalPriceText;
    engine::Ref<engine::Button> cancelButton, payButton, adButton;
    std::function<void()> OnCloseMenu;
    /// Price per litre and the tank level to set (negative: the current level plus the litres bought).
    std::function<void(float, float)> StartRefill;

    float Capacity() const { return _capacity; }
    void SetCapacity(float litres);
    float CurrentLevel() const { return _fuelLevel; }
    void SetCurrentLevel(float litres);
    float FuelNeeded() const { return _fuelNeeded; }

    void Initialize();
    void OnSliderChanged(float value);
    void OnMenuClose();
    void OnPay(bool useMoney);
    void WatchRewardedAd();
    void OnVideoRewarded();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Wire();
    void UpdateAmount();
    /// The money path's price is more than the player has: the refusal popup.
    bool RefuseUnaffordable(float price);
    /// The advertisement offer ended without its reward: the dialog is offered again.
    void OfferAgain();

    float _capacity = 0.0f;
    float _fuelLevel = 0.0f;
    float _fuelNeeded = 0.0f;
    bool wired_ = false;
    GamePause pause_;
};
