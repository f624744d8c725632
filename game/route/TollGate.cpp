/*
 * Runs a toll or port gate by keeping track of who stands in its trigger and moving the arm for
 * them. The trigger callbacks maintain payingObjects and carList and start a timed service for a
 * traffic car, or a payment or free opening for the bus. A payment goes from notification to popup
 * to a TollPaid message, and the gate's own listener for that message opens the arm. OpenGate and
 * CloseGate switch the lights, isGateOpening, the held lane points and the arm together. A
 * periodic check closes the gate once nobody is left.
 */
#include "game/route/TollGate.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSReservation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/TagManager.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
constexpr float kPayingCheckSeconds = 2.0f;
// As long as kOpenBeforeCarLeaves, so an arm that starts rising one second before a car's service
// ends is up about when that car is let go.
constexpr float kBarSeconds = 1.0f;
/// Seconds of a car's service left when the arm starts opening for it.
constexpr float kOpenBeforeCarLeaves = 1.0f;
constexpr int kPortCrew = 2;
const engine::Color32 kAdButtonColor{250, 138, 0, 255};

// A key without a translation, or a missing game controller, yields the key itself, so callers
// still get a text.
std::string Language(const std::string& key) {
    const GameController* gc = GameController::Instance();
    const auto text = gc != nullptr ? gc->GetLanguage(key) : std::nullopt;
    return text.value_or(key);
}

GameMode* CurrentMode() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr ? gc->gameMode : nullptr;
}

// Without a game mode no toll is charged, and the popup then offers the free payment.
bool ChargesTolls() {
    GameMode* mode = CurrentMode();
    return mode != nullptr && mode->IsPayToll();
}

void HideBigBanner() {
    if (AdManager::instance != nullptr) AdManager::instance->HideBigBanner();
}

/// The normalised linear blend of two rotations, taking the shorter way round.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation. A negative dot product means the blend
    // would go the long way round, so b is negated first.
    const float s = dot < 0.0f ? -1.0f : 1.0f;
    engine::Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                         a.w + (s * b.w - a.w) * t};
    // Blending shortens the quaternion, so it is scaled back to length one; a result of length
    // zero cannot be scaled and b is returned.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0.0f ? engine::Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : b;
}

// Destroyed and switched-off objects both count as gone, so they can be dropped without waiting
// for a trigger exit.
bool Gone(const engine::Ref<engine::GameObject>& object) { return !object || !object->activeInHierarchy(); }

void Brake(AIBody& body) {
    if (ZORVEKTrafficCar* car = body.GetTraffic()) car->ForceBrake();
}
}  // namespace

bool TollPayingArea::Contains(const engine::GameObject* object) const {
    return std::any_of(payingObjects.begin(), payingObjects.end(),
                       [object](const auto& known) { return known.get() == object; });
}

void TollPayingArea::OnTriggerEnter(engine::Collider& other) {
    // An object with several colliders can enter more than once but is listed once.
    if (!Contains(&other.gameObject())) payingObjects.emplace_back(&other.gameObject());
}

void TollPayingArea::OnTriggerExit(engine::Collider& other) {
    std::erase_if(payingObjects, [&other](const auto& known) { return known.get() == &other.gameObject(); });
}

void TollGateApproach::OnTriggerEnter(engine::Collider& other) {
    // The bus and other players are filtered out here and reach the gate through its own trigger.
    if (gate && other.gameObject().tag() == TagManager::TrafficCar) gate->OnTriggerEnter(other);
}

void TollGateApproach::OnTriggerStay(engine::Collider& other) {
    if (gate && other.gameObject().tag() == TagManager::TrafficCar) gate->OnTriggerStay(other);
}

// A port with 20 passengers and a crew of 2 has a multiplier of 22 and costs 22 * 50 = 1100. The
// port price depends on paymentMultiplier, so PreparePayment has to run before the price is shown
// or charged.
int TollGate::Price() const {
    return paymentType == PaymentType::Toll_PerVehicle ? kTollPrice : kPortPricePerPerson * paymentMultiplier;
}

std::string TollGate::PriceText() const {
    return "Rp. " + engine::Format::Composite("{0:N0}", engine::Culture::Get("id-ID"), Price());
}

void TollGate::Start() {
    SetLights(false);
    const GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->sceneController && gc->sceneController->CurrentScene() != nullptr) {
        // In any other area, or without a current scene, paymentType keeps the value it was set
        // to.
        const AreaType area = gc->sceneController->GetCurrentAreaType();
        if (area == AreaType::PORT) paymentType = PaymentType::Port_PerPerson;
        if (area == AreaType::TOLL) paymentType = PaymentType::Toll_PerVehicle;
    }
    EventManager::AddListener<GameplayEvent::TollPaid>(this, &TollGate::OnTollPaid);
    EventManager::AddListener<GameplayEvent::OpenTollGate>(this, &TollGate::OnOpenTollGate);
    EventManager::AddListener<GameplayEvent::ReloginSuccess>(this, &TollGate::OnReloginSuccess);
    listening_ = true;
    // The gate starts closed with a red light, so its lane points must be held from the beginning,
    // and they have to be found before they can be held.
    FindBarrierPoints();
    HoldBarrierPoints();
    StartRoutine(PayingCheck());
}

void TollGate::OnDestroy() {
    // Done before the listening_ check, because points still reserved under this gate's id would
    // go on blocking the lanes after it is destroyed. If Start has not run, the list is empty and
    // nothing happens.
    ReleaseBarrierPoints();
    if (!listening_) return;
    EventManager::RemoveListener<GameplayEvent::TollPaid>(this, &TollGate::OnTollPaid);
    EventManager::RemoveListener<GameplayEvent::OpenTollGate>(this, &TollGate::OnOpenTollGate);
    EventManager::RemoveListener<GameplayEvent::ReloginSuccess>(this, &TollGate::OnReloginSuccess);
    listening_ = false;
}

engine::Routine TollGate::PayingCheck() {
    co_await engine::NextFrame();
    for (;;) {
        // Real time: objects left behind are dropped even while the game stands paused.
        co_await engine::WaitForSecondsRealtime(kPayingCheckSeconds);
        EvaluatePayingObjects();
        co_await engine::NextFrame();
    }
}

void TollGate::EvaluatePayingObjects() {
    for (auto it = payingObjects.rbegin(); it != payingObjects.rend();) {
        // Walks backwards while erasing: std::next(it).base() is the forward iterator to the
        // current element, and the iterator erase returns, turned back into a reverse one, refers
        // to the element before it. No element is skipped.
        it = Gone(*it) ? decltype(it)(payingObjects.erase(std::next(it).base())) : std::next(it);
    }
    // With nobody left the gate returns to its resting state, which also ends a payment state the
    // bus left behind.
    if (payingObjects.empty()) {
        CloseGate();
        ClearPlayerFlags();
    }
}

bool TollGate::KnowsObject(const engine::GameObject* object) const {
    return std::any_of(payingObjects.begin(), payingObjects.end(),
                       [object](const auto& known) { return known.get() == object; });
}

void TollGate::ForgetObject(const engine::GameObject* object) {
    std::erase_if(payingObjects, [object](const auto& known) { return known.get() == object; });
}

// With a serviceTime of 3, a car 1.5 seconds into its service has 1.5 seconds left and the arm may
// close; at 2.5 seconds only 0.5 is left and it may not. currentServicingCarTime keeps its last
// value after a service, so the result stays false until carList is empty or a new service starts
// counting.
bool TollGate::NoCarLeaving() const {
    return carList.empty() || serviceTime - currentServicingCarTime > kOpenBeforeCarLeaves;
}

void TollGate::ClearPlayerFlags() { playerPaying = playerDetected = playerPaid = playerPrompted = false; }

void TollGate::OnTriggerEnter(engine::Collider& other) {
    // Leftovers are cleared before the newcomer is looked at, so stale flags of a bus that is gone
    // cannot affect how it is handled.
    EvaluatePayingObjects();
    // The step of entering counts as a step inside the trigger too.
    OnTriggerStay(other);
}

void TollGate::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    const std::string& tag = object.tag();
    if (tag == TagManager::TrafficCar) {
        EvaluatePayingObjects();
        AIBody* body = object.GetComponent<AIBody>();
        // A car's first step inside registers it and starts its service; later steps find it known
        // and do not restart the timer.
        if (body != nullptr && !KnowsObject(&object)) {
            payingObjects.emplace_back(&object);
            carList.emplace_back(body);
            ServeCar(*body);
        } else if (body != nullptr && !servingCar_ && !isGateOpening) {
            // The arm closed on a car whose service had ended (another car or the bus left): the held
            // barrier stops it, so it is served again.
            ServeCar(*body);
        }
    } else if (tag == "OtherPlayer") {
        EvaluatePayingObjects();
        if (!KnowsObject(&object)) payingObjects.emplace_back(&object);
    } else if (tag == TagManager::Player) {
        // A bus that arrives while the arm is up for a car is not registered yet; a later step
        // inside the trigger picks it up once the arm is down.
        if (isGateOpening || playerPaid || playerPaying) return;
        EvaluatePayingObjects();
        playerDetected = true;
        // Stepping on happens again and again while the bus stands here, so a known bus must not
        // raise the notification or start a service a second time.
        if (KnowsObject(&object)) return;
        payingObjects.emplace_back(&object);
        if (payingArea && payingArea->Contains(&object)) {
            // A gate already paid on this track is treated like a free one, so the bus is not
            // charged twice.
            if (isPayingGate && !PaidOnThisTrack()) {
                ShowPayNotification();
            } else {
                StopRoutine(busService_);
                StartBusService();
            }
        }
    }
}

void TollGate::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    const std::string& tag = object.tag();
    if (tag == TagManager::TrafficCar) {
        EvaluatePayingObjects();
        if (AIBody* body = object.GetComponent<AIBody>()) {
            // Cars that were destroyed are dropped along with the leaving one, since an empty
            // carList is what lets the arm close.
            std::erase_if(carList, [body](const auto& car) { return !car || car.get() == body; });
            // A second car close to the end of its service keeps the arm up, so it does not come
            // down in front of it.
            if (NoCarLeaving()) CloseGate();
        }
    } else if (tag == "OtherPlayer") {
        EvaluatePayingObjects();
        CloseGate();
        ClearPlayerFlags();
    } else if (tag == TagManager::Player) {
        EvaluatePayingObjects();
        // If a car is about to leave, the arm and the flags stay as they are; the periodic check
        // resets both once payingObjects is empty.
        if (NoCarLeaving()) {
            CloseGate();
            ClearPlayerFlags();
            HidePayNotification();
        }
    }
    // Forgotten last, so the evaluation above still counts the leaving object as present.
    ForgetObject(&object);
}

// There is one service at a time: a newer car replaces the current one and the timer starts over.
// The earlier car stays in carList, where BrakeHeldCars keeps holding it.
void TollGate::ServeCar(AIBody& body) {
    currentAICar = engine::Ref<AIBody>(&body);
    StopRoutine(carService_);
    carService_ = StartRoutine(CarService());
}

engine::Routine TollGate::CarService() {
    servingCar_ = true;
    float elapsed = 0.0f;
    while (elapsed < serviceTime) {
        AIBody* car = currentAICar.get();
        // A car that vanished during its service needs no opening, so the gate closes and the
        // service ends early.
        if (car == nullptr || !car->gameObject().activeInHierarchy()) {
            CloseGate();
            break;
        }
        // Braking is renewed every frame of the service, so the car stays held until the time is
        // up even though the arm is already rising.
        BrakeHeldCars();
        elapsed += engine::Time::deltaTime();
        currentServicingCarTime = elapsed;
        // With a serviceTime of 3 the arm starts rising once elapsed reaches 2. The isGateOpening
        // test keeps later frames from starting the motion again.
        if (serviceTime - elapsed <= kOpenBeforeCarLeaves && !isGateOpening) OpenGate();
        co_await engine::NextFrame();
    }
    // Together with a lowered arm this lets OnTriggerStay serve a car that is still inside.
    servingCar_ = false;
    co_await engine::NextFrame();
}

void TollGate::BrakeHeldCars() {
    if (AIBody* car = currentAICar.get()) Brake(*car);
    // A car served before the newest one stands too until the arm opens: its own service was ended by
    // the newer car's.
    if (isGateOpening) return;
    for (const engine::Ref<AIBody>& held : carList) {
        if (held && held.get() != currentAICar.get() && held->gameObject().activeInHierarchy()) Brake(*held);
    }
}

void TollGate::StartBusService() { busService_ = StartRoutine(BusService()); }

engine::Routine TollGate::BusService() {
    co_await engine::NextFrame();
    OpenGate();
    // From here on OnTriggerStay ignores the bus and the payment callbacks no longer ask it to
    // pay, until ClearPlayerFlags runs.
    playerPaid = true;
}

void TollGate::SetLights(bool green) {
    if (RedLight) RedLight->SetActive(!green);
    if (GreenLight) GreenLight->SetActive(green);
}

void TollGate::OpenGate() {
    SetLights(true);
    // Stays true for as long as the arm is up, not just while it moves; CloseGate resets it.
    isGateOpening = true;
    ReleaseBarrierPoints();
    MoveBar(openRotation);
}

void TollGate::CloseGate() {
    SetLights(false);
    if (Bar) MoveBar(closeRotation);
    isGateOpening = false;
    // Held again at every closing, because OpenGate gave the points up. Closing a closed gate is
    // harmless to them, as the same id is written again.
    HoldBarrierPoints();
}

void TollGate::FindBarrierPoints() {
    barrierPoints_.clear();
    engine::TSMainManager* network = lanes.get();
    if (network == nullptr) return;
    auto* box = GetComponent<engine::BoxCollider>();
    // Half the trigger's width in its local space, the same space in which the lane points are
    // compared below.
    const float halfWidth = box != nullptr ? box->size().x * 0.5f : 0.0f;
    const engine::Transform& at = transform();
    using Stop = std::pair<engine::TSPointRef, engine::Vector3>;
    // A stretch from a to b crosses the barrier when a lies before its plane and b on it or beyond, in
    // either direction; b is the point a car must take to pass.
    auto scan = [&](const std::vector<Stop>& way) {
        for (std::size_t i = 1; i < way.size(); ++i) {
            const engine::Vector3 a = at.InverseTransformPoint(way[i - 1].second);
            const engine::Vector3 b = at.InverseTransformPoint(way[i].second);
            // Local z runs across the barrier plane. From z = -1 to 0 the stretch crosses and its
            // end is taken; the next one, from 0 to 1, does not count, so a point exactly on the
            // plane yields one crossing.
            const bool crosses = (a.z < 0.0f && b.z >= 0.0f) || (a.z > 0.0f && b.z <= 0.0f);
            // The middle of the stretch decides whether it passes through this gate: with a half
            // width of 3, ends at x = 2 and x = 5 give 3.5 and are left out.
            if (!crosses || std::abs((a.x + b.x) * 0.5f) > halfWidth) continue;
            // Several connectors can lead to the same first point of a lane, which is stored once.
            if (std::find(barrierPoints_.begin(), barrierPoints_.end(), way[i].first) == barrierPoints_.end()) {
                barrierPoints_.push_back(way[i].first);
            }
        }
    };
    std::vector<engine::TSLane>& all = network->Lanes();
    for (std::size_t l = 0; l < all.size(); ++l) {
        const int lane = static_cast<int>(l);
        std::vector<Stop> way;
        // A connector index of -1 marks a point of the lane itself; the connector stretches below
        // carry their real index.
        for (std::size_t i = 0; i < all[l].points.size(); ++i) way.push_back({{lane, -1, static_cast<int>(i)}, all[l].points[i].point});
        scan(way);
        if (way.empty()) continue;
        // From the lane's end through each of its connectors into the next lane.
        for (std::size_t c = 0; c < all[l].connectors.size(); ++c) {
            const engine::TSLaneConnector& connector = all[l].connectors[c];
            // Starts at the lane's last point, so a barrier between the lane's end and the
            // connector's first point is found too.
            std::vector<Stop> link{way.back()};
            for (std::size_t i = 0; i < connector.points.size(); ++i) {
                link.push_back({{lane, static_cast<int>(c), static_cast<int>(i)}, connector.points[i].point});
            }
            // The next lane's first point closes the chain, which covers a barrier between the
            // connector's end and that lane.
            if (const engine::TSLane* next = network->Lane(connector.nextLane); next != nullptr && !next->points.empty()) {
                link.push_back({{connector.nextLane, -1, 0}, next->points.front().point});
            }
            scan(link);
        }
    }
}

void TollGate::HoldBarrierPoints() {
    engine::TSMainManager* network = lanes.get();
    if (network == nullptr) return;
    // The reservation is made under the gate's instance id, and ReleaseBarrierPoints passes the
    // same id to give it up.
    const int id = GetInstanceID();
    for (const engine::TSPointRef& ref : barrierPoints_) {
        engine::TSPoints* point = network->Point(ref);
        if (point == nullptr) continue;
        // Taken from whoever has it, as a light does: a car that holds it already stops short of it (or,
        // with its body over it, inside the gate, where it is served).
        point->reservationID = id;
        point->carwhoReserved = {};
    }
}

void TollGate::ReleaseBarrierPoints() {
    engine::TSMainManager* network = lanes.get();
    if (network == nullptr) return;
    for (const engine::TSPointRef& ref : barrierPoints_) engine::TSReservation::Release(*network, ref, GetInstanceID());
}

void TollGate::ResetGate() {
    CloseGate();
    ClearPlayerFlags();
}

void TollGate::MoveBar(engine::Vector3 euler) {
    // The last request wins.
    StopRoutine(barMotion_);
    barMotion_ = StartRoutine(RotateBar(engine::Quaternion::Euler(euler), kBarSeconds));
}

engine::Routine TollGate::RotateBar(engine::Quaternion target, float time) {
    if (!Bar) co_return;
    // Starting from the arm's present rotation lets a motion that replaces an unfinished one go on
    // without a jump. It takes the full time even if little of the turn is left.
    const engine::Quaternion from = Bar->transform().localRotation();
    float t = 0.0f;
    for (;;) {
        t += engine::Time::deltaTime();
        // Checked again on each pass, because the arm may be destroyed while the routine waits for
        // the next frame.
        if (!Bar) co_return;
        // The share is capped at 1, so a long last frame, such as t = 1.02 of 1 second, ends
        // exactly on the target.
        Bar->transform().SetLocalRotation(Nlerp(from, target, std::min(t / time, 1.0f)));
        if (t >= time) break;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
}

void TollGate::ShowPayNotification() {
    if (tapSign) tapSign->SetActive(true);
    const char* key = paymentType == PaymentType::Port_PerPerson ? "port_payment_notification"
                                                                  : "toll_payment_notification";
    // The notification can outlast the gate, so its callback holds a Ref and tests it before use;
    // the popup callbacks do the same.
    engine::Ref<TollGate> self(this);
    EventManager::TriggerEvent(UIEvent::ShowNotification(Language(key), [self] {
        if (self) self->TollButtonOnClicked();
    }, ""));
}

void TollGate::HidePayNotification() {
    if (tapSign) tapSign->SetActive(false);
    EventManager::TriggerEvent(UIEvent::HideNotification{});
}

void TollGate::TollButtonOnClicked() {
    // Ignores a tap when the bus is not at the gate, when a payment is running or when the popup
    // is already open, so one stop cannot start two payments.
    if (!playerDetected || playerPaying || playerPrompted) return;
    // Must come before the popup, whose price and message use paymentMultiplier.
    PreparePayment();
    HidePayNotification();
    TollPaymentPopup();
}

void TollGate::PreparePayment() {
    if (paymentType == PaymentType::Toll_PerVehicle) {
        paymentMultiplier = 1;
        return;
    }
    const GameController* gc = GameController::Instance();
    const PassengerController* passengers = gc != nullptr ? gc->passengerController.get() : nullptr;
    const bool career = gc != nullptr && gc->gameMode == GameMode::CAREER_MODE;
    const int riding = career && passengers != nullptr ? static_cast<int>(passengers->passengerOnBus.size()) : 0;
    // Passengers count in career mode only, so in other modes a port charges the crew alone: 2 *
    // 50 = 100.
    paymentMultiplier = riding + kPortCrew;
}

void TollGate::TollPaymentPopup() {
    playerPrompted = true;
    const std::string price = PriceText();
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    // Title, message and button texts have already been looked up through Language.
    param->translateLanguage = false;
    param->showCloseButton = true;
    const bool port = paymentType == PaymentType::Port_PerPerson;
    param->title = Language(port ? "popuptitle_portpayment" : "popuptitle_tollpayment");
    param->message = port ? engine::Format::Composite(Language("popup_paymentalt_perPerson"),
                                                      engine::Culture::Get("id-ID"), paymentMultiplier,
                                                      kPortPricePerPerson)
                          : Language("popup_paymentalt");
    engine::Ref<TollGate> self(this);
    param->closeAction = [self] {
        // Closing without paying makes the button usable again.
        if (self) self->playerPrompted = false;
        HideBigBanner();
    };
    const std::string payLabel = Language("popup_paymentalt_money") + "\n<size=18><color=#FFAB00>";
    auto pay = [self] {
        if (self) self->BtnSubmitOnClick();
    };
    if (ChargesTolls()) {
        param->actions.emplace_back(payLabel + price + "</color></size>", pay, false, true);
        PopupAction::ButtonImage icon{"icon_play", engine::Vector2(30.0f, 30.0f), engine::Vector2(-23.5f, 0.0f)};
        param->actions.emplace_back("\t\t" + Language("popup_paymentalt_ad"),
                                    [self] {
                                        if (self) self->WatchRewardedAd();
                                    },
                                    false, true, kAdButtonColor, icon);
        if (AdManager::instance != nullptr) AdManager::instance->ShowBigBanner();
    } else {
        param->actions.emplace_back(payLabel + Language("popup_paymentalt_free") + "</color></size>", pay, false,
                                    true);
    }
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void TollGate::BtnSubmitOnClick() {
    playerPrompted = false;
    // The arm opens through the TollPaid message, so a mode without tolls sends it too, with
    // OFFLINE_PAYMENT in place of the gate's price.
    if (!ChargesTolls()) {
        playerPaying = true;
        EventManager::TriggerEvent(GameplayEvent::TollPaid(playerId, OFFLINE_PAYMENT, tollGateId));
        HideBigBanner();
        return;
    }
    const GameController* gc = GameController::Instance();
    const Player* player = gc != nullptr ? gc->player : nullptr;
    // Cash equal to the price is enough: for a toll 1400 passes and 1399 is refused. A missing
    // player is refused as well.
    if (player == nullptr || player->cash < Price()) {
        // Refused: the money never goes below zero for a fee. The bus may still pay by advertisement.
        HideBigBanner();
        auto param = std::make_shared<PopupParam>();
        param->mode = PopupMode::Error;
        param->title = paymentType == PaymentType::Port_PerPerson ? "popuptitle_portpayment" : "popuptitle_tollpayment";
        param->message = "warning_tollpayment_error_out_money";
        engine::Ref<TollGate> self(this);
        param->actions.emplace_back("popup_yes", [self] {
            if (self && self->playerDetected && !self->playerPaid) self->ShowPayNotification();
        });
        EventManager::TriggerEvent(UIEvent::ShowPopup(param));
        return;
    }
    // Set before the message goes out, so OnTriggerStay and the pay button ignore the bus while
    // the payment is handled.
    playerPaying = true;
    EventManager::TriggerEvent(UIEvent::ShowLoading("Process payment", LoadingMode::Plain, true, nullptr));
    EventManager::TriggerEvent(GameplayEvent::TollPaid(playerId, Price(), tollGateId));
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    HideBigBanner();
}

void TollGate::BtnCancelOnClick() {
    playerPrompted = false;
    if (!playerPaid) ShowPayNotification();
}

void TollGate::WatchRewardedAd() {
    playerPrompted = false;
    playerPaying = true;
    if (AdManager::instance == nullptr) return;
    engine::Ref<TollGate> self(this);
    AdManager::instance->ShowRewardAd(
        [self] {
            if (self) self->OnVideoRewarded();
        },
        [self] {
            // No advertisement to watch: the bus may pay again, with money or another advertisement.
            if (!self || self->playerPaid) return;
            // Cleared before the notification is shown again, because TollButtonOnClicked ignores
            // taps while playerPaying is set.
            self->playerPaying = false;
            if (self->playerDetected) self->ShowPayNotification();
        });
}

void TollGate::OnVideoRewarded() {
    EventManager::TriggerEvent(GameplayEvent::TollPaid(playerId, tollPaidAd, tollGateId));
    HideBigBanner();
}

void TollGate::OnTollPaid(const GameplayEvent::TollPaid& event) {
    // The message reaches the listeners of other gates too, so each one compares the id.
    if (event.TollGateId != tollGateId) return;
    // Recording the payment is what makes PaidOnThisTrack true when the bus touches this gate
    // again.
    if (GameMode* mode = CurrentMode()) mode->KeepGatePaid(tollGateId);
    StartBusService();
}

bool TollGate::PaidOnThisTrack() const {
    const GameMode* mode = CurrentMode();
    return mode != nullptr && mode->IsGatePaid(tollGateId);
}

void TollGate::OnOpenTollGate(const GameplayEvent::OpenTollGate& event) {
    // Opens the arm without recording a payment, unlike OnTollPaid.
    if (event.TollGateId == tollGateId) StartBusService();
}

void TollGate::OnReloginSuccess(const GameplayEvent::ReloginSuccess&) {
    // A payment still pending when the login succeeds is offered again. The popup is opened
    // directly, since TollButtonOnClicked would refuse while playerPaying is set.
    if (playerPaying && !playerPaid) TollPaymentPopup();
}
