#include "content/scenes/TrackServices.hpp"

#include "content/scenes/TrackScenes.hpp"
#include "content/scenes/TrackStations.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Slider.hpp"
#include "game/route/FuelMenu.hpp"
#include "game/route/GasStation.hpp"
#include "game/route/TollGate.hpp"
#include "game/route/UIController.hpp"

namespace {
constexpr float kHeight = 6.0f;

engine::GameObject* TriggerBox(const std::string& name, engine::Transform& parent, engine::Vector3 at,
                               engine::Vector3 size) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->transform().SetPosition(at);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box->SetIsTrigger(true);
    return object;
}

engine::GameObject* Marker(const std::string& name, engine::Transform& parent, engine::Vector3 local) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(local);
    return object;
}

/// The approach on one side of the centre line (`side` -1: the northbound lanes, met from lower z; +1:
/// the southbound lanes, met from higher z): from the gate's own trigger back to kApproachDepth from the
/// barrier, over the half of the gate's width on that side.
void PlaceApproach(engine::Transform& parent, TollGate& gate, float side) {
    const float halfWidth = TrackServices::kGateWidth * 0.5f;
    const float depth = TrackServices::kApproachDepth - TrackServices::kGateHalfDepth;
    const float z = TrackServices::kGateZ + side * (TrackServices::kGateHalfDepth + depth * 0.5f);
    engine::GameObject* object = TriggerBox(side < 0.0f ? "TollGateApproachNorthbound" : "TollGateApproachSouthbound", parent,
                                            {TrackScenes::kRoadX + side * halfWidth * 0.5f, 0.0f, z}, {halfWidth, kHeight, depth});
    object->AddComponent<TollGateApproach>()->gate = engine::Ref<TollGate>(&gate);
}

void PlaceGate(engine::Transform& parent, const std::string& trackName, TollGate::PaymentType type) {
    const float width = TrackScenes::kRoadWidth + 2.0f;
    engine::GameObject* area = TriggerBox("TollPayingArea", parent, {TrackScenes::kRoadX, 0.0f, TrackServices::kGateZ},
                                          {width, kHeight, TrackServices::kPayingHalfLength * 2.0f});
    // The gate's trigger lies across every lane and the room a car moved aside for the horn takes, so
    // that no car passes the barrier beside it.
    const float gateWidth = TrackServices::kGateWidth;
    engine::GameObject* object = TriggerBox("TollGate", parent, {TrackScenes::kRoadX, 0.0f, TrackServices::kGateZ},
                                            {gateWidth, kHeight, TrackServices::kGateHalfDepth * 2.0f});
    auto* gate = object->AddComponent<TollGate>();
    gate->tollGateId = trackName;
    gate->isPayingGate = true;
    gate->paymentType = type;
    gate->payingArea = area->AddComponent<TollPayingArea>();
    // The arm holds the lanes of the road through it while closed; the cars it stops stand on the
    // approaches, one before the barrier on each direction's side of the centre line.
    if (engine::Transform* lanes = parent.Find("TrafficLanes")) {
        gate->lanes = engine::Ref<engine::TSMainManager>(lanes->gameObject().GetComponent<engine::TSMainManager>());
    }
    PlaceApproach(parent, *gate, -1.0f);
    PlaceApproach(parent, *gate, 1.0f);
    engine::Transform& at = object->transform();
    // The arm has no collider: the bus waits for it because its driver does.
    gate->Bar = Marker("Bar", at, {-gateWidth * 0.5f, 1.2f, 0.0f});
    gate->RedLight = Marker("RedLight", at, {-gateWidth * 0.5f - 1.0f, 3.0f, 0.0f});
    gate->GreenLight = Marker("GreenLight", at, {-gateWidth * 0.5f - 1.0f, 2.6f, 0.0f});
    gate->tapSign = Marker("TapSign", at, {-gateWidth * 0.5f - 1.0f, 4.0f, 0.0f});
    gate->tapSign->SetActive(false);
    // The booth stands on the ground beyond the outermost lane.
    engine::GameObject* booth = Marker("Booth", at, {-gateWidth * 0.5f - 2.5f, 0.0f, 0.0f});
    auto* boothBox = booth->AddComponent<engine::BoxCollider>();
    boothBox->SetSize({2.0f, 3.0f, 3.0f});
    boothBox->SetCenter({0.0f, 1.5f, 0.0f});
    booth->AddComponent<TollButton>();
}

void PlaceStation(engine::Transform& parent) {
    engine::GameObject* object = TriggerBox("GasStation", parent, {TrackScenes::kRoadX, 0.0f, TrackServices::kStationZ},
                                            {TrackScenes::kRoadWidth + 2.0f, kHeight, 8.0f});
    auto* station = object->AddComponent<GasStation>();
    station->updateSpeed = 0.05f;
    station->refillStep = 2.0f;
    station->waitTime = 0.5f;
    engine::Transform& at = object->transform();
    engine::GameObject* pump = Marker("Pump", at, {TrackScenes::kRoadWidth * 0.5f + 2.0f, 0.0f, 0.0f});
    station->totalPriceText = UiBuilder::Label("TotalPrice", &pump->transform(), "0");
    station->totalFuelText = UiBuilder::Label("TotalFuel", &pump->transform(), "0");
    station->priceTopText = UiBuilder::Label("PricePerLitre", &pump->transform(), "0");
    station->priceBottomText = UiBuilder::Label("PriceTotal", &pump->transform(), "0");
    station->zoomTarget = Marker("ZoomTarget", at, {TrackScenes::kRoadWidth * 0.5f + 2.0f, 1.5f, 0.0f});
    station->zoomPosition = Marker("ZoomPosition", at, {TrackScenes::kRoadWidth * 0.5f - 2.0f, 2.5f, -4.0f});
}
}  // namespace

void TrackServices::Place(engine::Transform& parent, const std::string& trackName, bool isCity) {
    TrackStations::Place(parent.gameObject(), trackName, isCity);
    if (isCity) return;
    if (trackName.starts_with("Toll_")) {
        PlaceGate(parent, trackName, TollGate::PaymentType::Toll_PerVehicle);
    } else if (trackName.starts_with("Port_")) {
        PlaceGate(parent, trackName, TollGate::PaymentType::Port_PerPerson);
    } else {
        PlaceStation(parent);
    }
}

void TrackServices::BuildFuelMenu(UIController& ui, engine::GameObject& root) {
    engine::GameObject* dialog = UiBuilder::Panel("FuelMenu", &root.transform(), false);
    auto* menu = dialog->AddComponent<FuelMenu>();
    engine::Transform* at = &dialog->transform();
    UiBuilder::Label("Title", at, "Gas Station");
    menu->slider = UiBuilder::Slider("FuelSlider", at, 0.0f, 200.0f, true);
    menu->totalFuelText = UiBuilder::Label("TotalFuel", at, "  0 L");
    menu->totalPriceText = UiBuilder::Label("TotalPrice", at, "    0");
    menu->cancelButton = UiBuilder::Button("FuelCancel", at, "Cancel");
    menu->payButton = UiBuilder::Button("FuelPay", at, "Pay");
    menu->adButton = UiBuilder::Button("FuelAd", at, "Watch an Ad");
    ui.fuelMenu = dialog;
}
