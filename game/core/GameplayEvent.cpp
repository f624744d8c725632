// Constructors of the gameplay messages.
#include "game/core/GameplayEvent.hpp"

#include <utility>

using GE = GameplayEvent;

// The callbacks are taken by value and moved into the message. In each initializer the outer name
// is the member and the inner one the parameter, a pattern used throughout these constructors.
GE::CustomLivery::CustomLivery(CompleteAction OnComplete, Action OnError)
    : OnComplete(std::move(OnComplete)), OnError(std::move(OnError)) {}

GE::InstallMod::InstallMod(CompleteAction OnComplete, Action OnError)
    : OnComplete(std::move(OnComplete)), OnError(std::move(OnError)) {}

GE::CustomHorn::CustomHorn(CompleteAction OnComplete, Action OnError)
    : OnComplete(std::move(OnComplete)), OnError(std::move(OnError)) {}

// All six arguments are taken by value, so a raiser that passes temporaries or moved lists avoids
// copying them, while one that passes named lists keeps its own intact.
GE::BusAccessoriesSave::BusAccessoriesSave(std::string busID, std::vector<std::string> purchasedAccessories,
                                           std::vector<std::string> removedAccessories,
                                           std::vector<BusAccessoryText::CustomText> customTexts,
                                           std::vector<BusAccessoryColor::CustomColor> customColors,
                                           std::vector<BusStrobeColor::CustomColor> customStrobeColors)
    : busID(std::move(busID)),
      purchasedAccessories(std::move(purchasedAccessories)),
      removedAccessories(std::move(removedAccessories)),
      customTexts(std::move(customTexts)),
      customColors(std::move(customColors)),
      customStrobeColors(std::move(customStrobeColors)) {}

// Only the pointer is stored, so the message does not keep the controller alive; the raiser must
// ensure it outlives the delivery.
GE::OnAccessoriesLoaded::OnAccessoriesLoaded(VehicleAccessoryController* accessoryController)
    : accessoryController(accessoryController) {}

GE::CranePlayerToPosition::CranePlayerToPosition(engine::Vector3 Position, Action OnFinish)
    : Position(Position), OnFinish(std::move(OnFinish)) {}

// The amount is stored exactly as given, so a zero or negative value would reach listeners
// unchanged.
GE::PayFuel::PayFuel(int TotalPaid) : TotalPaid(TotalPaid) {}

GE::TollPaid::TollPaid(std::string UserId, int TotalPaid, std::string TollGateId)
    : UserId(std::move(UserId)), TotalPaid(TotalPaid), TollGateId(std::move(TollGateId)) {}

// Carries the same user and gate ids as TollPaid but no amount, so a listener needing the sum must
// take it from TollPaid.
GE::OpenTollGate::OpenTollGate(std::string UserId, std::string TollGateId)
    : UserId(std::move(UserId)), TollGateId(std::move(TollGateId)) {}

GE::GameOver::GameOver(CompleteAction OnComplete, Action OnError)
    : OnComplete(std::move(OnComplete)), OnError(std::move(OnError)) {}

GE::HUDChanged::HUDChanged(MachineController* vehicleState) : vehicleState(vehicleState) {}

GE::GraphicQualityChanged::GraphicQualityChanged(int GraphicQuality) : GraphicQuality(GraphicQuality) {}

// The texture is held by raw pointer while the callbacks are owned by the message, so a listener
// that keeps a copy of the message still depends on the texture's owner.
GE::ScreenshotTaken::ScreenshotTaken(engine::Texture2D* screenshot, CompleteAction OnComplete, Action OnError)
    : screenshot(screenshot), OnComplete(std::move(OnComplete)), OnError(std::move(OnError)) {}

GE::PassengerOnBoard::PassengerOnBoard(PassengerAI* passenger, PassengerSpawner* owner)
    : passenger(passenger), owner(owner) {}

// Leaves owner null for a passenger raised without a spawner, so listeners must test owner before
// using it.
GE::PassengerOnBoard::PassengerOnBoard(PassengerAI* passenger) : passenger(passenger), owner(nullptr) {}

GE::PickupArea::PickupArea(engine::GameObject* triggerObject) : triggerObject(triggerObject) {}

// Unlike PickupArea, this also carries a track index, which is stored without being checked
// against any list.
GE::DropArea::DropArea(engine::GameObject* triggerObject, int trackIndex)
    : triggerObject(triggerObject), trackIndex(trackIndex) {}

GE::ArrivedAtStation::ArrivedAtStation(CompleteAction OnComplete, bool isEnd)
    : OnComplete(std::move(OnComplete)), isEnd(isEnd) {}

GE::VehicleCameraChanged::VehicleCameraChanged(VehicleCameraMode mode) : mode(mode) {}

GE::PlayTelolet::PlayTelolet(engine::AudioClip* playedTelolet) : playedTelolet(playedTelolet) {}

GE::GiveDim::GiveDim(bool IsOn) : IsOn(IsOn) {}

GE::TrafficSpawnerInitialized::TrafficSpawnerInitialized(engine::GameObject* TrafficCarsContainer)
    : TrafficCarsContainer(TrafficCarsContainer) {}

GE::SceneLoaded::SceneLoaded(std::string SceneName) : SceneName(std::move(SceneName)) {}

GE::PlayerSpawnedOnPortal::PlayerSpawnedOnPortal(const SpawnAreaProperties& Properties) : Properties(Properties) {}

// One message serves both directions: isEnter is true on entering and false on leaving, so
// listeners must branch on it.
GE::RoofAroundBody::RoofAroundBody(engine::Transform* target, bool isEnter) : target(target), isEnter(isEnter) {}

GE::RoofAroundWindshield::RoofAroundWindshield(bool isEnter) : isEnter(isEnter) {}

GE::LiveryReported::LiveryReported(bool isSuccess) : isSuccess(isSuccess) {}

GE::CarForceThrottle::CarForceThrottle(float forcedThrottle) : forcedThrottle(forcedThrottle) {}

// The id is the only link between this message and AdsObjectUnavailable, so both must be raised
// with the same string for a listener to match them.
GE::AdsObjectAvailable::AdsObjectAvailable(std::string id) : id(std::move(id)) {}

GE::AdsObjectUnavailable::AdsObjectUnavailable(std::string id) : id(std::move(id)) {}
