// The developer overlay's panels in the gameplay scene, with their buttons bound to its operations.
#include "content/templates/TestingToolOverlay.hpp"

#include <memory>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/extras/PassengerToolMenu.hpp"
#include "game/extras/TestingTool.hpp"

namespace {
// Makes a text field from a panel and an inner label. The field shows what is typed through that
// label, so the two have to be linked here.
engine::InputField* Field(const std::string& name, engine::Transform& parent) {
    engine::GameObject* object = UiBuilder::Panel(name, &parent);
    auto* field = object->AddComponent<engine::InputField>();
    field->textComponent = UiBuilder::Label("Text", &object->transform(), "");
    return field;
}

/// One passenger row: the two city names and the count field.
void BuildRow(engine::GameObject& root) {
    // The row fills its own component's links, so whoever creates a row only needs that component
    // to set the cities and read the count.
    auto* menu = root.AddComponent<PassengerToolMenu>();
    menu->sourceCity = UiBuilder::Label("Source", &root.transform(), "");
    menu->destinationCity = UiBuilder::Label("Destination", &root.transform(), "");
    menu->passengerNumber = Field(TestingToolOverlay::kRowCountName, root.transform());
}

/// A button of the overlay that runs `operation` on the tool.
template <class Operation>
engine::Button* Bound(const std::string& label, engine::Transform& panel, TestingTool& tool, Operation operation) {
    // The label serves as both object name and caption, so changing the wording also changes the
    // name by which the button is found.
    engine::Button* button = UiBuilder::Button(label, &panel, label);
    // The listener outlives this call, so it holds a Ref and a copy of the operation instead of
    // the parameters. If the Ref no longer yields a tool, a click does nothing.
    button->onClick.AddListener([ref = engine::Ref<TestingTool>(&tool), operation] {
        if (TestingTool* t = ref.get()) (t->*operation)();
    });
    return button;
}
}  // namespace

TestingTool& TestingToolOverlay::Build() {
    engine::GameObject* canvas = UiBuilder::Canvas(kCanvasName);
    // The tool comes before the panels because each bound button needs it. It sits on the canvas
    // itself, so switching off a panel leaves it active.
    auto* tool = canvas->AddComponent<TestingTool>();

    engine::GameObject* teleport = UiBuilder::Panel("Teleport", &canvas->transform());
    tool->teleportObj = teleport;
    tool->dropdownPortal = UiBuilder::Dropdown("Gates", &teleport->transform());
    tool->getPortalButton = Bound("Refresh Gates", teleport->transform(), *tool, &TestingTool::Refresh);
    tool->goPortalButton = Bound("Go To Gate", teleport->transform(), *tool, &TestingTool::Go);

    engine::GameObject* passengers = UiBuilder::Panel("Passengers", &canvas->transform());
    tool->passengerObj = passengers;
    // The returned button is dropped here: it is already bound and parented to the panel, and the
    // tool keeps no field for it.
    Bound("Show Passengers", passengers->transform(), *tool, &TestingTool::ShowCityPassengers);
    Bound("Add Passengers", passengers->transform(), *tool, &TestingTool::AddPassenger);
    Bound("Clear Passengers", passengers->transform(), *tool, &TestingTool::ClearPassenger);
    Bound("Pay Fares", passengers->transform(), *tool, &TestingTool::TriggerFarePayment);
    tool->itemsContainer = UiBuilder::Panel("Items", &passengers->transform());
    // This row template is not registered under its path here; the tool's own pointer is what
    // holds it.
    tool->rowTemplate = std::make_shared<engine::ObjectTemplate>("Testing/PassengerRow", &BuildRow);

    engine::GameObject* time = UiBuilder::Panel("Time", &canvas->transform());
    tool->timeObj = time;
    tool->timeInput = Field("TimeInput", time->transform());
    tool->timeChangeButton = Bound("Change Time", time->transform(), *tool, &TestingTool::ChangeTime);
    tool->ggRefreshButton = Bound("GG Refresh", time->transform(), *tool, &TestingTool::ToggleGGRefresh);
    Bound("HUD Float", time->transform(), *tool, &TestingTool::ToggleHUDFloat);
    Bound("Empty Fuel", time->transform(), *tool, &TestingTool::EmptyFuel);
    Bound("Buildings", time->transform(), *tool, &TestingTool::ToggleBuildings);
    // ToggleTraffic is passed without a tool because it is a static function, which the member
    // call inside Bound could not run.
    UiBuilder::Button("Traffic", &time->transform(), "Traffic")->onClick.AddListener(&TestingTool::ToggleTraffic);
    return *tool;
}
