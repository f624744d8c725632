// The rule set of a kind of play and the keeper of its saved career: route, bus state, fuel, weather, passengers.
#pragma once

#include <functional>
#include <string>

#include "game/core/JsonDatabase.hpp"

class CareerMode;
class RouteSceneController;
class DayNightController;
class PassengerController;
class RainGenerator;
class RestorePoint;

namespace engine {
class GameObject;
}

/// A game mode. The one mode in use is the career, `CAREER_MODE`, which lives for the whole run;
/// scene changes do not touch its records. The records are copied from the running route at
/// fixed moments, written to the stored settings by Save/SaveState/SaveRoute and read back by
/// LoadGameplayState.
class GameMode {
public:
    /// What the continue button of the continue popup runs; set by the route selection page.
    std::function<void()> OnContinue;

protected:
    std::string _routeKey;
    std::string _fuelKey;
    std::string _stateKey;
    std::string _rainKey;

public:
    static CareerMode* const CAREER_MODE;
    /// Language key of the continue popup's message.
    std::string popupNotice;

protected:
    JsonDatabase::GameplayRoute _lastRoute;
    JsonDatabase::GameplayState _lastState;
    float _lastFuel = JsonDatabase::GameplayData::EMPTY_FLOAT;
    JsonDatabase::RainData _lastRainData;
    JsonDatabase::PassengerData _lastPassengerData;
    /// The trip figures the saved career held when the current drive of the gameplay scene began
    /// (none on a new route); each capture adds this drive's figures to them, never to a capture
    /// of the same drive.
    float _travelBefore = 0.0f;
    float _avgBefore = JsonDatabase::GameplayData::EMPTY_FLOAT;

public:
    GameMode() = default;
    virtual ~GameMode() = default;
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    JsonDatabase::GameplayRoute& LastRoute() { return _lastRoute; }
    JsonDatabase::GameplayState& LastState() { return _lastState; }
    const JsonDatabase::GameplayState& LastState() const { return _lastState; }
    float LastFuel() const { return _lastFuel; }
    const JsonDatabase::RainData& LastRainData() const { return _lastRainData; }
    JsonDatabase::RainData& LastRainData() { return _lastRainData; }
    JsonDatabase::PassengerData& LastPassengerData() { return _lastPassengerData; }

    /// True when no career route is saved: the saved position is the origin or the track index is unset.
    virtual bool IsFinished();
    /// Reads every stored key that exists into its record; absent or unreadable keys leave the record,
    /// but an unreadable route or bus state drops the whole saved career (ResetState).
    virtual void LoadGameplayState();
    /// Called by the title flow when a route starts: the trip figures of the saved career become
    /// those the coming drive adds to.
    virtual void Enter();
    /// The trip's travel time in seconds of game time: the time driven before the current drive
    /// plus the seconds since the gameplay scene loaded.
    float TravelTime() const;
    /// The trip's average speed: this drive's `average` alone on a new route, else its mean with
    /// the average saved before the drive.
    float AverageSpeed(float average) const;
    /// Copies the bus's fuel into the fuel record and writes it at once: litres paid for must
    /// survive a route left before the next save.
    void KeepFuel(float litres);
    /// Stores the player's money. Called wherever money is earned or spent on a route, in the same
    /// frame as the saved-career records of that payment, so the frame's one commit holds both: a
    /// route left, or a process killed, at any frame neither loses a payment nor makes it twice.
    void KeepMoney();
    /// A stop's fares have been paid: the passenger record is taken again from the controller (the
    /// riders paid for are no longer in it, the city's payment record is) and stored with the
    /// money, so a career continued from the track's arrival does not pay them again. The base
    /// mode keeps no passengers and stores the money only.
    virtual void KeepFaresPaid(PassengerController* passengerController);
    /// The toll or port gate `gateId` of the current track has been paid (with money or an
    /// advertisement): recorded with the route and stored at once.
    void KeepGatePaid(const std::string& gateId);
    /// Whether the gate has been paid since the bus arrived on the current track.
    bool IsGatePaid(const std::string& gateId) const;
    /// The bus has arrived on a track anew (not a continued route's first load): nothing has been
    /// paid on it yet.
    void ForgetGatesPaid();
    /// Sets the game state to not started and saves the state.
    virtual void Exit();
    /// Copies the running drive into the state record. `tod` and `passengerController` may be null.
    virtual void SetState(RouteSceneController* sceneControl, engine::GameObject* bus, DayNightController* tod,
                          PassengerController* passengerController);
    /// Copies the restore pose into the state record.
    virtual void SetRestorePoint(RouteSceneController* sceneControl, engine::GameObject* bus, RestorePoint* point);
    /// Writes the one record that belongs to `key`; any other key writes nothing.
    virtual void Save(const std::string& key);
    /// Saves the fuel, state and rain keys in this order.
    virtual void SaveState();
    /// With a saved career, raises the continue popup ("popup_contCareer" runs OnContinue,
    /// "popup_restartCareer" asks ShowConfirm) and shows the banner; nothing otherwise.
    virtual void ShowContinueGamePopup();
    /// Deletes the saved career, resets the records and hides the banner.
    virtual void ResetState();
    /// Starts a route; the base does nothing.
    virtual void StartGame(bool isContinue, std::function<void()> onStart, std::function<void()> onError);
    virtual bool IsPayFuelExchange() { return true; }
    virtual bool IsPayToll() { return true; }
    virtual bool IsPayBuyFuel() { return true; }
    virtual bool IsPayCrane() { return true; }

    void SaveRoute();
    /// Raises the restart confirmation: "popup_yes" runs ResetState, "popup_no" and the close
    /// cross go back one menu page and hide the banner.
    void ShowConfirm();
    /// Copies the route scene controller's route and gate history into the route record.
    void SetRoute(RouteSceneController* sceneControl);
    /// Copies the rain scheduler's state into the weather record.
    void SetRain(const RainGenerator* generator);
};

/// The career: the one game mode of the game.
class CareerMode final : public GameMode {
public:
    CareerMode();

    const std::string& KEY_PASSENGER_DATA() const { return _passengerDataKey; }

    void LoadGameplayState() override;
    void Exit() override;
    /// The base, then rebuilds the passenger record from the passenger controller (destinations kept).
    void SetState(RouteSceneController* sceneControl, engine::GameObject* bus, DayNightController* tod,
                  PassengerController* passengerController) override;
    void Save(const std::string& key) override;
    void SaveState() override;
    void KeepFaresPaid(PassengerController* passengerController) override;
    /// When the saved career was driven with another bus than the selected one, offers to reset it
    /// instead; otherwise the base popup.
    void ShowContinueGamePopup() override;
    void ResetState() override;
    /// Hands the start to the title screen's StartCareerMode.
    void StartGame(bool isContinue, std::function<void()> onStart, std::function<void()> onError) override;

private:
    /// Rebuilds the passenger record from the passenger controller (destinations kept); without
    /// one the record is left emptied.
    void CapturePassengers(PassengerController* passengerController);

    std::string _passengerDataKey;
};
