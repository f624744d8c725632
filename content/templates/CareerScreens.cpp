/*
 * Builds the career result screens and hands their texts, buttons and panels to the components
 * that run them. One visible holder carries the career component, and under it sit the income
 * menu, the career table, the route-complete panel and the ad loader, which all start hidden. Most
 * texts are created empty with a language key, to be filled in later through the references stored
 * here. The trip button is the only one whose click is wired in this code.
 */
#include "content/templates/CareerScreens.hpp"

#include <memory>
#include <string>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/MultilanguageText.hpp"
#include "game/route/CareerInfoMenuContainer.hpp"
#include "game/route/CompleteMenuContainer.hpp"

namespace {
/// A label whose text is the language table's `key` with the values the screens give it.
engine::Ref<MultilanguageText> Line(const std::string& name, engine::Transform* parent, const std::string& key) {
    // The language component shares an object with the text it belongs to, and the returned
    // reference is to that component, not to the text.
    engine::Text* text = UiBuilder::Label(name, parent, "");
    auto* label = text->gameObject().AddComponent<MultilanguageText>();
    label->languageKey = key;
    return engine::Ref<MultilanguageText>(label);
}

// Used as the build function of the row template, so it runs when a row is made, not when the
// screens are built. It adds the RectTransform itself, whereas the panels below already come with
// one.
void BuildRow(engine::GameObject& row) {
    row.AddComponent<engine::RectTransform>();
    auto* list = row.AddComponent<CareerInfoListComponent>();
    list->destination = Line("Destination", &row.transform(), "careerinfo_destination");
    list->passengers = Line("Passengers", &row.transform(), "careerinfo_passengers");
    list->income = Line("Income", &row.transform(), "careerinfo_income");
}

/// The route-complete panel, hidden: the station, the travel time, the average and top speed.
engine::GameObject* BuildCompletePanel(engine::Transform* parent) {
    engine::GameObject* holder = UiBuilder::Panel("RouteCompletePanel", parent, false);
    // The component sits on the panel it controls, so it is hidden and shown together with it.
    auto* panel = holder->AddComponent<CompleteMenuContainer>();
    panel->panel = engine::Ref<engine::RectTransform>(holder->GetComponent<engine::RectTransform>());
    engine::Transform* at = &holder->transform();
    UiBuilder::Label("Title", at, "Route complete");
    panel->infoText = Line("Info", at, "complete_info");
    panel->travelDurText = Line("TravelDuration", at, "complete_travel_duration");
    UiBuilder::Label("AverageSpeedLabel", at, "Average speed");
    // The two speeds are plain texts beside fixed captions, with no language key, so whoever fills
    // them must supply the whole string.
    panel->avgSpeedText = engine::Ref<engine::Text>(UiBuilder::Label("AverageSpeed", at, ""));
    UiBuilder::Label("TopSpeedLabel", at, "Top speed");
    panel->maxSpeedText = engine::Ref<engine::Text>(UiBuilder::Label("TopSpeed", at, ""));
    panel->continueButton = engine::Ref<engine::Button>(UiBuilder::Button("RouteCompleteContinue", at, "Continue"));
    panel->floatUnitButton = engine::Ref<engine::Button>(UiBuilder::Button("RouteCompleteFloatUnit", at, "Ad"));
    // Switched off separately from the panel: opening the panel does not bring this button up, and
    // it has to be activated itself.
    panel->floatUnitButton->gameObject().SetActive(false);
    return holder;
}
}  // namespace

void CareerScreens::Build(engine::GameObject& root) {
    // The holder stays active while the panels under it are hidden, so the component on it is not
    // switched off along with a closed menu.
    engine::GameObject* holder = UiBuilder::Panel("CareerInfo", &root.transform());
    auto* screens = holder->AddComponent<CareerInfoMenuContainer>();
    engine::GameObject* income = UiBuilder::Panel("IncomeMenu", &holder->transform(), false);
    screens->incomeMenu = engine::Ref<engine::GameObject>(income);
    engine::Transform* at = &income->transform();
    screens->infoText = Line("Info", at, "popup_income_info");
    screens->totalPassengerText = Line("TotalPassenger", at, "popup_income_passengers");
    screens->totalIncomeText = Line("TotalIncome", at, "popup_income_total");
    screens->oldIncomeText = Line("OldIncome", at, "popup_income_old");
    screens->newIncomeText = Line("NewIncome", at, "popup_income_new");
    screens->approveButton = engine::Ref<engine::Button>(UiBuilder::Button("IncomeDouble", at, "Double it"));
    screens->rejectButton = engine::Ref<engine::Button>(UiBuilder::Button("IncomeTake", at, "Take it"));
    engine::GameObject* complete = UiBuilder::Panel("CareerCompleteMenu", &holder->transform(), false);
    screens->careerCompleteMenu = engine::Ref<engine::GameObject>(complete);
    UiBuilder::Label("Title", &complete->transform(), "Career complete");
    screens->tableContainer = engine::Ref<engine::GameObject>(UiBuilder::Panel("Table", &complete->transform()));
    // Only the recipe for a row is stored here, and the table starts without rows.
    screens->itemTemplate = std::make_shared<engine::ObjectTemplate>("UI/CareerInfoRow", &BuildRow);
    screens->okButton = engine::Ref<engine::Button>(UiBuilder::Button("CareerCompleteOk", &complete->transform(), "OK"));
    // The table's trip button opens the route-complete panel over it; the panel's own button closes it.
    engine::GameObject* tripPanel = BuildCompletePanel(&holder->transform());
    engine::Button* trip = UiBuilder::Button("CareerCompleteTrip", &complete->transform(), "Trip figures");
    // The listener keeps its own copy of the reference and tests it at the moment of the click, so
    // a click does nothing once the reference is empty.
    trip->onClick.AddListener([panel = engine::Ref<engine::GameObject>(tripPanel)] {
        if (panel) panel->SetActive(true);
    });
    screens->popupAdLoader = engine::Ref<engine::GameObject>(UiBuilder::Panel("PopupAdLoader", &holder->transform(), false));
}
