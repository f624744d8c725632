// The runner's steps on the developer overlay: each one taps the overlay's own widgets and prints what changed.
#include "content/TestingToolSteps.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "content/scenes/TrackScenes.hpp"
#include "content/templates/TestingToolOverlay.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/InputField.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/extras/SceneTestingTool.hpp"
#include "game/extras/TestingTool.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/UIController.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
using Kind = TestingToolSteps::Step::Kind;
// Upper bound for N in a passengers step; the usage message in Parse prints it too.
constexpr int kMaxPassengers = 1000;

// The helpers below use the result without a null check, so steps may only run while a game
// controller exists.
GameController* Gc() { return GameController::Instance(); }

// The whole text must be one decimal int. from_chars stops at the first foreign character, so
// comparing its end with the text's end rejects "12a"; empty text, a leading plus or space and
// values too large for int are rejected as well. A minus sign is accepted, so callers check the
// range themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits FROM>TO:N at the first '>' and the last ':'. For "A>B:3" these are at 1 and 3, giving
// from "A", to "B" and count 3. The step comes in by value with its kind and text already set, and
// is returned with the rest filled in.
std::optional<TestingToolSteps::Step> PassengerStep(std::string_view pair, TestingToolSteps::Step step) {
    const auto arrow = pair.find('>');
    const auto colon = pair.rfind(':');
    if (arrow == std::string_view::npos || colon == std::string_view::npos || colon < arrow) return std::nullopt;
    step.from = std::string(pair.substr(0, arrow));
    step.to = std::string(pair.substr(arrow + 1, colon - arrow - 1));
    const std::optional<int> count = WholeNumber(pair.substr(colon + 1));
    // A trip needs two different named cities and 1 to kMaxPassengers riders.
    if (step.from.empty() || step.to.empty() || step.from == step.to || !count || *count < 1 ||
        *count > kMaxPassengers) {
        return std::nullopt;
    }
    step.count = *count;
    return step;
}

// Empty slots in the list are not counted, so this can be less than the list's size.
int RidersOnBus() {
    PassengerController* passengers = Gc()->passengerController.get();
    if (passengers == nullptr) return 0;
    int riding = 0;
    for (const auto& p : passengers->passengerOnBus) riding += p ? 1 : 0;
    return riding;
}

/// What the career counts for the trip from `from` to `to`.
int CountedTrips(const std::string& from, const std::string& to) {
    PassengerController* passengers = Gc()->passengerController.get();
    if (passengers == nullptr) return 0;
    // The keys are pointers to trips, so the pair is found by comparing city names in a scan.
    // Direction matters: A to B and B to A are different trips. A pair without an entry counts as
    // 0.
    for (const auto& [trip, count] : passengers->tripInfo.passengerLookup()) {
        if (trip->sourceCity == from && trip->destinationCity == to) return count;
    }
    return 0;
}

// Sum over all trips, used to show what is left after "Clear Passengers".
int CountedTrips() {
    PassengerController* passengers = Gc()->passengerController.get();
    int total = 0;
    if (passengers != nullptr) {
        for (const auto& entry : passengers->tripInfo.passengerLookup()) total += entry.second;
    }
    return total;
}

MachineController* Machine() {
    engine::GameObject* bus = Gc()->playerBus.get();
    return bus != nullptr ? bus->GetComponent<MachineController>() : nullptr;
}

// Null when any link from the controller through the UI and the HUD to the button is absent; the
// ads-button step then reports it as hidden.
engine::GameObject* FloatButton() {
    UIController* ui = Gc()->uiController.get();
    HUDController* hud = ui != nullptr ? ui->CarInput() : nullptr;
    return hud != nullptr ? hud->floatHudButton.get() : nullptr;
}

std::string ShownText(bool shown) { return shown ? "shown" : "hidden"; }
}  // namespace

std::optional<TestingToolSteps::Step> TestingToolSteps::Parse(std::string_view text, std::string& error) {
    Step step;
    step.text = std::string(text);
    const auto equals = text.find('=');
    // Without '=' the position is npos, and substr then takes the whole text as the name.
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
    // Separates "drop" from "drop=": both have an empty value, but only the first is accepted.
    const bool hasValue = equals != std::string_view::npos;
    std::optional<Step> read;
    if (name == "teleport" && !value.empty()) {
        step.kind = Kind::Teleport;
        step.gate = std::string(value);
        read = step;
    } else if (name == "passengers" && hasValue) {
        step.kind = Kind::Passengers;
        read = PassengerStep(value, step);
    } else if ((name == "drop" || name == "clear" || name == "ads-button") && !hasValue) {
        step.kind = name == "drop" ? Kind::Drop : name == "clear" ? Kind::Clear : Kind::AdsButton;
        read = step;
    } else if (name == "fuel" && value == "empty") {
        step.kind = Kind::FuelEmpty;
        read = step;
    } else if ((name == "buildings" || name == "traffic") && (value == "on" || value == "off")) {
        step.kind = name == "buildings" ? Kind::Buildings : Kind::Traffic;
        step.on = value == "on";
        read = step;
    }
    // Reached with nothing read both for an unknown name and for a known name with a bad value, so
    // one message covers the two.
    if (!read) {
        error = fmt::format(
            "--testing-tool: unknown step \"{}\" (steps: teleport=GATE, passengers=FROM>TO:N with N from 1 to {}, "
            "drop, clear, fuel=empty, ads-button, buildings=off|on, traffic=off|on)",
            text, kMaxPassengers);
    }
    return read;
}

std::vector<std::string> TestingToolSteps::GatesOf(const std::string& track) {
    std::vector<std::string> gates;
    for (const TrackScenes::TrackLayout& layout : TrackScenes::Tracks()) {
        if (layout.name != track) continue;
        // A city has this gate besides its road gates, and it comes first in the list.
        if (layout.isCity) gates.push_back("S-01");
        for (const TrackScenes::GateLayout& gate : layout.roadGates) gates.push_back(gate.id);
    }
    return gates;
}

// All or nothing: one bad step discards those already read, so no step runs from a faulty list.
// City names of a passengers step are not checked here; they are matched against the overlay's
// rows when the step runs.
std::optional<std::vector<TestingToolSteps::Step>> TestingToolSteps::ParseAll(const std::vector<std::string>& texts,
                                                                              const std::string& track,
                                                                              std::string& error) {
    std::vector<Step> steps;
    const std::vector<std::string> gates = GatesOf(track);
    for (const std::string& text : texts) {
        std::optional<Step> step = Parse(text, error);
        if (!step) return std::nullopt;
        // Parse accepts any non-empty gate name, since it does not know the track. An unknown
        // track has no gates, so every teleport fails for it.
        if (step->kind == Kind::Teleport && std::find(gates.begin(), gates.end(), step->gate) == gates.end()) {
            error = fmt::format("--testing-tool: track {} has no gate \"{}\" (its gates: {})", track, step->gate,
                                fmt::join(gates, ", "));
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

TestingToolSteps::TestingToolSteps(engine::ScriptedInputSource& keys, std::ostream& out,
                                   std::function<void()> stepFrame)
    : keys_(keys), out_(out), stepFrame_(std::move(stepFrame)) {}

// Looked up anew on each call instead of being kept, so no pointer to an overlay outlives its
// scene here.
TestingTool* TestingToolSteps::Tool() {
    engine::GameObject* canvas = engine::GameObject::Find(TestingToolOverlay::kCanvasName);
    return canvas != nullptr ? canvas->GetComponent<TestingTool>() : nullptr;
}

// Judged by the teleport panel alone, including its parents' active state.
bool TestingToolSteps::Shown() {
    const TestingTool* tool = Tool();
    return tool != nullptr && tool->teleportObj && tool->teleportObj->activeInHierarchy();
}

// The same key shows and hides the overlay, so `shown` is the state expected afterwards and not a
// command. The tap is handled while frames run, so the state is read only after two of them; a
// mismatch is reported as a failure.
bool TestingToolSteps::PressBackQuote(bool shown) {
    keys_.Tap(engine::KeyCode::BackQuote);
    for (int frame = 0; frame < 2; ++frame) stepFrame_();
    if (Shown() != shown) {
        out_ << "busgame: testing tool: the back-quote key did not " << (shown ? "show" : "hide") << " the overlay\n";
        return false;
    }
    out_ << "busgame: testing tool " << ShownText(shown) << " (back-quote)\n";
    return true;
}

bool TestingToolSteps::RunAll(const std::vector<Step>& steps) {
    if (Tool() == nullptr) {
        out_ << "busgame: testing tool: the gameplay scene has no testing overlay\n";
        return false;
    }
    // The steps tap widgets of the overlay, so it must be open before the first one.
    if (!PressBackQuote(true)) return false;
    for (const Step& step : steps) {
        // The first failing step ends the run, and the closing key press below is not made.
        if (!Run(step)) return false;
    }
    return PressBackQuote(false);
}

// Finds the button by its game object's name. When Click refuses, the search goes on to a further
// button of the same name. The frame runs before returning, so callers can read the effects of the
// tap straight away, and must read any "before" values ahead of the call.
bool TestingToolSteps::Tap(const std::string& label) {
    TestingTool* tool = Tool();
    if (tool != nullptr) {
        for (engine::Button* button : tool->gameObject().GetComponentsInChildren<engine::Button>(true)) {
            if (button->gameObject().name() == label && button->Click()) {
                stepFrame_();
                return true;
            }
        }
    }
    out_ << "busgame: testing tool: no button [" << label << "] to tap\n";
    return false;
}

// Prints the step as it was typed, then carries it out. The short kinds are handled here, the
// longer ones in their own methods.
bool TestingToolSteps::Run(const Step& step) {
    out_ << "busgame: testing tool: " << step.text << '\n';
    switch (step.kind) {
        case Kind::Teleport:
            return Teleport(step);
        case Kind::Passengers:
            return Passengers(step);
        case Kind::Drop: {
            // Riders and cash are taken before the tap, because the tap also runs a frame and both
            // may have changed when it returns.
            const int riding = RidersOnBus();
            const int cash = Gc()->player->cash;
            if (!Tap("Pay Fares")) return false;
            out_ << fmt::format("busgame: testing tool: fares paid, riders on board {} -> {}, cash {} -> {}\n", riding,
                                RidersOnBus(), cash, Gc()->player->cash);
            return true;
        }
        case Kind::Clear:
            if (!Tap("Clear Passengers")) return false;
            out_ << fmt::format("busgame: testing tool: riders on board {}, trips counted {}\n", RidersOnBus(),
                                CountedTrips());
            return true;
        case Kind::FuelEmpty: {
            // Fetched before the tap because the level before it is needed for the message.
            // Without a machine the step fails and nothing is tapped.
            MachineController* machine = Machine();
            const float before = machine != nullptr ? machine->FuelLevel() : 0.0f;
            if (machine == nullptr || !Tap("Empty Fuel")) return false;
            out_ << fmt::format("busgame: testing tool: tank {:.1f} -> {:.1f} l\n", before, machine->FuelLevel());
            return true;
        }
        case Kind::AdsButton: {
            if (!Tap("HUD Float")) return false;
            // The tap switches the button over, so the line reports the state it ended in; the
            // step asks for no particular one.
            const engine::GameObject* button = FloatButton();
            out_ << "busgame: testing tool: floating advertisement button "
                 << (button != nullptr && button->activeInHierarchy() ? "shown" : "hidden") << '\n';
            return true;
        }
        case Kind::Buildings:
        case Kind::Traffic:
            return Switch(step);
    }
    return false;
}

// Works in the order a user would: refresh the list, pick the gate, go. The refresh must come
// first, as the index is searched in the options it leaves in the dropdown.
bool TestingToolSteps::Teleport(const Step& step) {
    TestingTool* tool = Tool();
    if (tool == nullptr || !Tap("Refresh Gates") || !tool->dropdownPortal) return false;
    engine::Dropdown& gates = *tool->dropdownPortal;
    // Options begin with the gate id followed by a bracket. Including the bracket keeps a shorter
    // id from matching a longer one: "S-0(" does not fit an option starting "S-01(".
    const std::string prefix = step.gate + "(";
    int index = -1;
    // The index condition ends the loop at the first match.
    for (std::size_t i = 0; i < gates.options.size() && index < 0; ++i) {
        if (gates.options[i].text.starts_with(prefix)) index = static_cast<int>(i);
    }
    if (index < 0) {
        out_ << "busgame: testing tool: the gate list of this track has no gate " << step.gate << '\n';
        return false;
    }
    gates.SetValue(index);
    out_ << "busgame: testing tool: gate " << gates.shownText() << '\n';
    if (!Tap("Go To Gate")) return false;
    const engine::GameObject& bus = *Gc()->playerBus;
    const engine::Vector3 at = bus.transform().position();
    const auto* body = bus.GetComponent<engine::Rigidbody>();
    // Read after the frame run by the tap, so this is where the bus stands once the move has been
    // made. A bus without a rigid body reports 0 m/s.
    out_ << fmt::format("busgame: testing tool: bus at ({:.1f}, {:.1f}, {:.1f}) heading {:.0f} deg, {:.1f} m/s\n", at.x,
                        at.y, at.z, bus.transform().eulerAngles().y, body != nullptr ? body->velocity().magnitude() : 0.0f);
    return true;
}

bool TestingToolSteps::Passengers(const Step& step) {
    TestingTool* tool = Tool();
    if (tool == nullptr) return false;
    // With no input fields yet, the panel is opened to create the rows; when they exist the button
    // is left alone.
    if (tool->inputFields.empty() && !Tap("Show Passengers")) return false;
    engine::InputField* field = nullptr;
    std::string key;
    for (const auto& [rowKey, ref] : tool->inputFields) {
        // A city pair has a single row, keyed in one order only, so both orders are tried.
        if (rowKey == step.from + "-" + step.to || rowKey == step.to + "-" + step.from) {
            field = ref.get();
            key = rowKey;
        }
    }
    if (field == nullptr) {
        out_ << "busgame: testing tool: the passenger panel has no row for " << step.from << " and " << step.to << '\n';
        return false;
    }
    // The direction comes from the row's key and not from the step. With a row "A-B", the step
    // B>A:3 types 3 into that row, and the message gives the count for A to B.
    const std::string from = key.substr(0, key.find('-'));
    const std::string to = key.substr(key.find('-') + 1);
    const int riding = RidersOnBus();
    field->SetText(std::to_string(step.count));
    // The result is kept rather than returned on at once, so that the field is emptied even when
    // the tap fails.
    const bool added = Tap("Add Passengers");
    // Typed away again, so that a later step adds only its own row.
    field->SetText("");
    if (!added) return false;
    out_ << fmt::format("busgame: testing tool: row {}: riders on board {} -> {}, the career counts {} from {} to {}\n",
                        key, riding, RidersOnBus(), CountedTrips(from, to), from, to);
    return true;
}

// Brings buildings or traffic to the state asked for. The overlay's buttons only flip the state,
// so the present one is read first and the button tapped just when it differs; repeating a step
// changes nothing and still succeeds.
bool TestingToolSteps::Switch(const Step& step) {
    const bool buildings = step.kind == Kind::Buildings;
    SceneTestingTool* scene = engine::FindObjectOfType<SceneTestingTool>();
    if (scene == nullptr) {
        out_ << "busgame: testing tool: the track has no scene testing tool\n";
        return false;
    }
    // Both toggles are true while the objects are hidden, the reverse of step.on.
    const bool hidden = buildings ? scene->buildingToggle : scene->trafficToggle;
    // Equal values therefore mean a mismatch: hidden true with on true needs a tap, hidden true
    // with on false is already as asked.
    if (hidden == step.on && !Tap(buildings ? "Buildings" : "Traffic")) return false;
    if (buildings) {
        int shown = 0;
        for (const auto& b : scene->Buildings) shown += b && b->activeInHierarchy() ? 1 : 0;
        // The toggle is read again here, since the tap may have flipped it. The count comes from
        // the objects themselves, so the two can be compared in the output.
        out_ << fmt::format("busgame: testing tool: buildings {} ({} of {} shown)\n", ShownText(!scene->buildingToggle),
                            shown, scene->Buildings.size());
    } else {
        const engine::GameObject* container = scene->VehicleSpawner.get();
        // Cars are counted as children of the spawner's container; without a container the count
        // is 0.
        const std::size_t cars = container != nullptr ? container->GetComponentsInChildren<ZORVEKTrafficCar>().size() : 0;
        out_ << fmt::format("busgame: testing tool: traffic {} ({} cars on the road)\n", ShownText(!scene->trafficToggle),
                            cars);
    }
    return true;
}
