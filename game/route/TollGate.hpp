// Toll and port gates: the paying area in front of the barrier, the booth button and the gate itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class Collider;
class TSMainManager;
}  // namespace engine

class AIBody;

/// On the paying area's trigger: the objects with a collider inside it.
class TollPayingArea : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    std::vector<engine::Ref<engine::GameObject>> payingObjects;

    bool Contains(const engine::GameObject* object) const;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class TollGate;

/// A trigger on the road before the barrier, on one direction's lanes: the part of the gate's trigger
/// where the cars that the closed arm stops stand. Traffic cars touching it are the gate's as if they
/// touched the gate's own trigger; they leave the gate through the gate's own trigger, which they reach
/// before they leave this one, so only entering and staying are passed on.
class TollGateApproach : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    engine::Ref<TollGate> gate;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};

/// On the booth: a tap on it raises OnClicked. Nothing listens to it; the pay notification is
/// the way the player starts a payment.
class TollButton : public engine::Behaviour {
public:
    int layerMask = ~0;
    std::function<void()> OnClicked;
};

/// A gate with a barrier arm, a red and a green light and a trigger across the lane at the barrier.
/// A paying gate offers the bus a pay notification when the bus touches the gate's trigger while
/// inside the paying area; the payment popup pays with money or an advertisement, and the payment
/// message for this gate's id opens the arm and is recorded with the saved career. A gate that is not
/// paying, or that the bus has paid since it arrived on the track, opens for the bus by itself.
/// Traffic cars (body colliders tagged "TrafficCar" carrying an AIBody) are held for `serviceTime`
/// seconds by their own brakes and let through without paying; a car that came in earlier waits
/// behind the closed arm as well, so no car drives on before the arm opens.
/// While the arm is closed the gate holds, on every lane of `lanes` through its trigger, the first lane
/// point at or beyond the barrier, as a red light holds its junction: cars plan their stop before it
/// from afar instead of braking only once they touch the trigger. A car the closing arm stops inside the
/// gate after its service is served again.
class TollGate : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    enum class PaymentType : int { Port_PerPerson = 0, Toll_PerVehicle = 1 };
    static constexpr int OFFLINE_PAYMENT = 15000;
    static constexpr int kTollPrice = 1400;
    static constexpr int kPortPricePerPerson = 50;

    std::string tollGateId;
    bool isPayingGate = true;
    PaymentType paymentType = PaymentType::Toll_PerVehicle;
    int paymentMultiplier = 1;
    engine::Ref<TollPayingArea> payingArea;
    engine::Ref<engine::GameObject> tapSign;
    float serviceTime = 3.0f;
    engine::Ref<engine::GameObject> Bar;
    engine::Ref<engine::GameObject> RedLight, GreenLight;
    engine::Vector3 openRotation{0.0f, 0.0f, 80.0f};
    engine::Vector3 closeRotation{0.0f, 0.0f, 0.0f};
    /// Traffic cars inside the gate, by their body colliders' markers.
    std::vector<engine::Ref<AIBody>> carList;
    engine::Ref<AIBody> currentAICar;
    float currentServicingCarTime = 0.0f;
    bool isGateOpening = false;
    bool playerPaying = false, playerDetected = false, playerPaid = false, playerPrompted = false;
    std::vector<engine::Ref<engine::GameObject>> payingObjects;
    std::string playerId;
    int tollPaidAd = 0;
    /// The lane network of the road through the gate; none: the arm holds no lane points.
    engine::Ref<engine::TSMainManager> lanes;

    /// The price of this gate: 1400 for a toll, 50 per person for a port.
    int Price() const;
    /// "Rp. 1.400".
    std::string PriceText() const;

    void EvaluatePayingObjects();
    void TollButtonOnClicked();
    void PreparePayment();
    void TollPaymentPopup();
    void BtnSubmitOnClick();
    void BtnCancelOnClick();
    void WatchRewardedAd();
    void OnVideoRewarded();
    void OnTollPaid(const GameplayEvent::TollPaid& event);
    void OnOpenTollGate(const GameplayEvent::OpenTollGate& event);
    void OnReloginSuccess(const GameplayEvent::ReloginSuccess& event);
    void OpenGate();
    void CloseGate();
    void ResetGate();

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The lane points the closed arm holds (found when the gate starts).
    const std::vector<engine::TSPointRef>& barrierPoints() const { return barrierPoints_; }

private:
    engine::Routine PayingCheck();
    engine::Routine BusService();
    engine::Routine CarService();
    engine::Routine RotateBar(engine::Quaternion target, float time);
    void StartBusService();
    void MoveBar(engine::Vector3 euler);
    void ShowPayNotification();
    void HidePayNotification();
    void ClearPlayerFlags();
    /// The bus has paid this gate since it arrived on the track (before a continue too): the gate
    /// opens for it as a gate that is not paying does.
    bool PaidOnThisTrack() const;
    bool KnowsObject(const engine::GameObject* object) const;
    void ForgetObject(const engine::GameObject* object);
    /// More than one second of the current car's service is left, or no car is inside.
    bool NoCarLeaving() const;
    void SetLights(bool green);
    /// Every car inside the gate that the closed arm holds: the one being served, and while the arm is
    /// closed the others too.
    void BrakeHeldCars();
    void ServeCar(AIBody& body);
    /// The lane points crossing the barrier plane inside the trigger's width.
    void FindBarrierPoints();
    void HoldBarrierPoints();
    void ReleaseBarrierPoints();

    bool listening_ = false;
    bool servingCar_ = false;
    engine::RoutineHandle busService_{}, carService_{}, barMotion_{};
    std::vector<engine::TSPointRef> barrierPoints_;
};
