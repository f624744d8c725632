// The passenger service of a career route: riding passengers, the pickup and drop-off stops, fares and payments.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/route/RoadTripInfo.hpp"

class MachineController;
class PassengerAI;

namespace engine {
class VehicleController;
}

/// Created by the game controller on a new object named "PassengerController" when the gameplay
/// scene of a career route has loaded; lives until that scene ends. Its set-up (Awake) reads the
/// route from the route scene controller and restores the saved passengers from the game mode.
class PassengerController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> targetBus;
    engine::Ref<engine::GameObject> frontBusDoor;
    engine::Ref<engine::GameObject> frontBusStairs;
    engine::Ref<engine::GameObject> rearBusDoor;
    engine::Ref<engine::GameObject> rearBusStairs;
    engine::Ref<MachineController> machine;
    engine::Ref<engine::VehicleController> vehicleController;
    RoadTripInfo tripInfo;
    /// Set by a waiting passenger within reach of a door; cleared after every frame's work.
    bool isAnyPassengerNearPlayerBus = false;
    /// The riding passengers in boarding order.
    std::vector<engine::Ref<PassengerAI>> passengerOnBus;
    /// Those leaving at the current stop; removed from passengerOnBus when the stop is paid.
    std::vector<engine::Ref<PassengerAI>> passengerToRemove;
    /// Passengers waiting to step off at the current stop; they enqueue themselves.
    std::deque<engine::Ref<PassengerAI>> dropOffQueue;
    /// The route's city ids, destination first and source last.
    std::vector<std::string> cities;
    /// One holder per city of the route except the source; riding passengers wait inactive under
    /// the holder of their destination.
    std::map<std::string, engine::Ref<engine::GameObject>> containers;
    /// Per track id, the contents of that track's passenger spawners.
    std::map<std::string, std::vector<PassengerSpawnerInfo>> passengerSpawnerState;
    /// Cities paid for before the career was last continued.
    std::vector<std::string> visitedCityTerminals;
    /// Per city id, "count|income" of the passengers paid for there.
    std::map<std::string, std::string> passengerDroppedInfo;
    /// Run in order when the brightening fade of a stop ends; each entry removes itself.
    std::vector<std::pair<int, std::function<void()>>> FadeInComplete;
    bool careerCompleted = false;
    /// Leaving passengers shown stepping off at one stop, at most.
    int maximumPassengerDroppedAnim = 10;
    bool eventInProgress = false;
    int totalFare = 0;
    int totalPassengerToDrop = 0;
    bool bonusTaken = false;

    /// The resource folder of the passenger figures.
    static constexpr const char* kPassengerResource = "Passenger/";

    /// Keeps the bus, its door and stair points, its machine and its vehicle controller.
    void Init(engine::GameObject* bus);

    bool IsBusPassengesrLimitReached() const;
    bool IsBusDoorOpen() const;
    bool IsBusMoving() const;
    bool IsDestinationArea(const std::string& cityID) const;
    /// The city just before `currentCity` on the route; empty for the source or a city off the route.
    std::string GetPreviousCity(const std::string& currentCity) const;
    /// The key of the current track's spawner contents: the active track index, then the scene name.
    static std::string CurrentTrackID();

    void DropPassengerOnQueue();
    void WatchRewardedAd();
    void OnVideoRewarded();
    void ReceivePayment();
    void ReturnToNormalState();

    /// Developer operations.
    void AddPassengers(const std::string& sourceCity, const std::string& destinationCity, int passengerNumber);
    void ClearPassengers();
    void DropPassengers();

    void PassengerAboard(const GameplayEvent::PassengerOnBoard& e);
    void OnPickupArea(const GameplayEvent::PickupArea& e);
    void OnDropArea(const GameplayEvent::DropArea& e);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Makes one riding passenger under its destination's holder; null when it cannot be placed.
    PassengerAI* MakeRidingPassenger(const std::string& model, const std::string& source,
                                     const std::string& destination);
    /// Restores the saved passenger record; a damaged record gives a fresh passenger state.
    void RestoreSaved();
    bool SavedRecordIsSound(const JsonDatabase::PassengerData& data) const;
    /// Keeps no more saved riders than the bus has seats (a limit of 0 keeps them all), with a warning.
    static void SeatSavedRiders(JsonDatabase::PassengerData& data, const engine::GameObject* bus);
    /// Sets the saved leg amounts back to the catalogue's when they do not fit the route.
    void RepairLegs(JsonDatabase::PassengerData& data) const;
    void CalculateFares(const std::vector<RoadTripInfo::Entry>& trips);
    void AddFadeInComplete(std::function<void()> callback);
    void RemoveFadeInComplete(int id);
    void PressDoorKey();
    void DropOffSequence();
    void OnCareerCompleted();
    void GatherStatisticsInfo();
    void SetBusHeld(bool held);
    std::string CurrentTrackName() const;
    engine::Routine StartFadeOut(engine::Ref<engine::GameObject> triggerObj);
    engine::Routine DropStep();
    void FadeOutCompleteSequence(engine::GameObject* triggerObj);

    int nextCallbackId_ = 0;
    int pressDoorKeyId_ = -1;
    int dropOffSequenceId_ = -1;
};
