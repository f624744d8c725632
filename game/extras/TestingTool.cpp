// The developer overlay of the gameplay scene: teleport to a gate, riders straight onto the bus, an empty
// tank, and the switches of the HUD's floating button and the track's buildings and traffic.
#include "game/extras/TestingTool.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/TagManager.hpp"
#include "game/extras/PassengerToolMenu.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/route/UIController.hpp"

namespace {
// Go puts the bus at this gate's own position, without the step ahead of the portal.
constexpr const char* kTerminalGate = "S-01";
/// How far ahead of a road gate's portal the bus is put, so that it is not inside the portal.
constexpr float kAheadOfPortal = 15.0f;
// Listed when a gate has no portal or there is no bus to measure from. A real distance is never
// negative, so the two can't be confused.
constexpr int kNoPortalDistance = -99;
}  // namespace

// Caches the controllers the other operations work through. Without a GameController both
// references stay empty, and those operations check for that themselves.
void TestingTool::OnEnable() {
    _gc = engine::Ref<GameController>(GameController::Instance());
    _sceneControl = _gc ? _gc->sceneController : engine::Ref<RouteSceneController>();
    if (engine::Dropdown* dropdown = dropdownPortal.get()) dropdown->ClearOptions();
}

// The visible flag starts true, so this first toggle is what hides the panels.
void TestingTool::Start() { ToggleVisible(); }

void TestingTool::Update() {
    // GetKeyDown reports only the frame of the press, so holding the key doesn't make the panels
    // flicker.
    if (engine::Input::GetKeyDown(engine::KeyCode::BackQuote)) ToggleVisible();
}

void TestingTool::ToggleVisible() {
    visible = !visible;
    for (const auto& panel : {teleportObj, passengerObj, timeObj}) {
        if (engine::GameObject* p = panel.get()) p->SetActive(visible);
    }
}

// Looks up the track's data by tag and rebuilds the dropdown from it. When no data is found, the
// previous data and options stay as they were.
void TestingTool::Refresh() {
    engine::GameObject* tagged = engine::GameObject::FindWithTag(TagManager::SceneData);
    RouteSceneData* data = tagged != nullptr ? tagged->GetComponent<RouteSceneData>() : nullptr;
    if (data == nullptr) return;
    // Stored before the dropdown is checked, so sceneData() works even without one.
    _sceneData = engine::Ref<RouteSceneData>(data);
    engine::Dropdown* dropdown = dropdownPortal.get();
    if (dropdown == nullptr) return;
    dropdown->ClearOptions();
    GameController* gc = _gc.get();
    const engine::GameObject* bus = gc != nullptr ? gc->playerBus.get() : nullptr;
    std::vector<std::string> options;
    // Adds exactly one option per gate, in gate order. Go uses the dropdown's value as an index
    // into the same list, so skipping or sorting gates here would send the bus to the wrong one.
    for (const auto& gate : data->gates) {
        int distance = kNoPortalDistance;
        if (gate->portal && bus != nullptr) {
            // Straight-line distance, not distance along the road, rounded to whole metres: 12.6
            // is listed as 13.
            distance = engine::Mathf::RoundToInt(
                engine::Vector3::Distance(bus->transform().position(), gate->portal->transform().position()));
        }
        options.push_back(fmt::format("{}( {} m )", gate->id, distance));
    }
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
}

// Does nothing until a Refresh has found the track's data, and needs a dropdown and a bus as well.
// A gate without a portal is no destination either.
void TestingTool::Go() {
    RouteSceneData* data = _sceneData.get();
    engine::Dropdown* dropdown = dropdownPortal.get();
    GameController* gc = _gc.get();
    if (data == nullptr || dropdown == nullptr || gc == nullptr || !gc->playerBus) return;
    engine::Log::Info(dropdown->captionText ? dropdown->captionText->text() : dropdown->shownText());
    // A negative value becomes a huge number in this cast, so the single range check below rejects
    // it along with values past the end.
    const auto index = static_cast<std::size_t>(dropdown->value());
    if (index >= data->gates.size()) return;
    const std::shared_ptr<Gate> gate = data->GetGate(data->gates[index]->id);
    if (!gate || !gate->portal) return;
    engine::GameObject& bus = *gc->playerBus;
    // Stops the body before the move; otherwise the bus would arrive still carrying its old speed
    // and spin.
    if (auto* body = bus.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    engine::Vector3 at = gate->position;
    // With a gate at (0, 0, 50) and its portal facing (0, 0, 1), the bus lands at (0, 0, 65).
    if (gate->id != kTerminalGate) at = at + gate->portal->transform().forward() * kAheadOfPortal;
    bus.transform().SetPosition(at);
    // Turns the bus half a circle about the vertical from the gate's active heading: 90 degrees
    // becomes 270.
    bus.transform().SetEulerAngles(gate->activeEulerAngles + engine::Vector3{0.0f, 180.0f, 0.0f});
}

void TestingTool::ShowCityPassengers() {
    GameController* gc = _gc.get();
    PassengerController* passengers = gc != nullptr ? gc->passengerController.get() : nullptr;
    engine::GameObject* container = itemsContainer.get();
    if (passengers == nullptr || container == nullptr || !rowTemplate) return;
    const std::vector<std::string> cities = passengers->cities;
    // Pairs each city with those listed before it: A, B, C gives C-B, C-A, B-A. With no city or
    // just one, the first test fails and no row is made.
    for (std::size_t i = cities.size(); i-- > 1;) {
        for (std::size_t j = i; j-- > 0;) {
            engine::GameObject* row = engine::Instantiate(rowTemplate, &container->transform());
            auto* menu = row->GetComponent<PassengerToolMenu>();
            if (menu == nullptr) continue;
            menu->SetData(cities[i], cities[j]);
            // The key comes from the texts the row shows, not from the city list, and a missing
            // label counts as empty. AddRow later splits this key to recover both cities.
            const std::string key = (menu->sourceCity ? menu->sourceCity->text() : std::string()) + "-" +
                                    (menu->destinationCity ? menu->destinationCity->text() : std::string());
            // The list is searched by hand because it is a plain vector that keeps the rows' order
            // and doesn't enforce unique keys.
            for (const auto& [made, field] : inputFields) {
                if (made == key) {
                    // A second listing in the same scene: the rows made so far stay in the panel.
                    engine::Log::Error("An item with the same key has already been added. Key: " + key);
                    return;
                }
            }
            inputFields.emplace_back(key, menu->passengerNumber);
        }
    }
}

// Rows are handled in the order they were made, and blank ones are skipped. A bad number ends the
// run but undoes nothing: with 3, x and 2 typed in, the first row's 3 riders are added and the
// last row is never reached.
void TestingTool::AddPassenger() {
    for (const auto& [key, ref] : inputFields) {
        const engine::InputField* field = ref.get();
        if (field == nullptr || field->text().empty()) continue;
        if (!AddRow(key, *field)) return;
    }
}

bool TestingTool::AddRow(const std::string& key, const engine::InputField& field) {
    // Splits the key at its first dash, so "A-B" gives source A and destination B. Without a dash
    // the whole key is the source and the destination is empty.
    const std::size_t dash = key.find('-');
    const std::string source = key.substr(0, dash);
    const std::string rest = dash == std::string::npos ? std::string() : key.substr(dash + 1);
    const std::string destination = rest.substr(0, rest.find('-'));
    engine::Log::Info(fmt::format("[{}, {}]     {}-------{}", key, field.text(), source, destination));
    int count = 0;
    const std::string& text = field.text();
    // The whole text must be one number that fits an int. The end pointer catches leftovers such
    // as "12a" or "1.5", which would otherwise pass as 12 or 1; a leading space or plus sign fails
    // too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("Input string was not in a correct format: " + text);
        return false;
    }
    GameController* gc = _gc.get();
    if (PassengerController* passengers = gc != nullptr ? gc->passengerController.get() : nullptr) {
        passengers->AddPassengers(source, destination, count);
    }
    // Reports only that the number was readable. It is true even without a passenger controller,
    // so AddPassenger goes on to the next row.
    return true;
}

// Blanks the typed counts as well as clearing the controller's passengers. The rows and their keys
// stay, ready for new numbers.
void TestingTool::ClearPassenger() {
    for (const auto& [key, ref] : inputFields) {
        if (engine::InputField* field = ref.get(); field != nullptr && !field->text().empty()) field->SetText("");
    }
    GameController* gc = _gc.get();
    if (PassengerController* passengers = gc != nullptr ? gc->passengerController.get() : nullptr) {
        passengers->ClearPassengers();
    }
}

void TestingTool::TriggerFarePayment() {
    GameController* gc = _gc.get();
    if (PassengerController* passengers = gc != nullptr ? gc->passengerController.get() : nullptr) {
        passengers->DropPassengers();
    }
}

void TestingTool::ToggleGGRefresh() {
    GameController* gc = _gc.get();
    if (gc == nullptr) return;
    // Flipped before the button is coloured, so the colour shows the new state. The flag changes
    // even when there is no button or image.
    gc->testRefresh = !gc->testRefresh;
    engine::Button* button = ggRefreshButton.get();
    auto* image = button != nullptr ? button->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) image->SetColor(gc->testRefresh ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
}

void TestingTool::ToggleHUDFloat() {
    // Starts true, so the first call hides the unit. The flag flips even when no HUD can be
    // reached.
    hudFloatVisible = !hudFloatVisible;
    GameController* gc = _gc.get();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    if (HUDController* hud = ui != nullptr ? ui->CarInput() : nullptr) hud->EnableHUDFloatUnit(hudFloatVisible);
}

// Only sends the message; the hidden or shown state is kept by SceneTestingTool, which listens for
// it.
void TestingTool::ToggleBuildings() { EventManager::TriggerEvent(GameplayEvent::ToggleBuildings()); }

void TestingTool::ToggleTraffic() { EventManager::TriggerEvent(GameplayEvent::ToggleTraffic()); }

void TestingTool::EmptyFuel() {
    GameController* gc = _gc.get();
    engine::GameObject* bus = gc != nullptr ? gc->playerBus.get() : nullptr;
    if (auto* machine = bus != nullptr ? bus->GetComponent<MachineController>() : nullptr) machine->SetFuel(0.0f);
}
