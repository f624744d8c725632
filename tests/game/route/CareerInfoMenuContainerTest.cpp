/*
 * Runs the career's income popup and its closing table from a drop-off to the button press that
 * ends them. The fixture builds both screens by hand with labels whose names double as language
 * keys, and each test swaps in a small language map so that the label text exposes the raw
 * parameters. The screens have to exist before the drop-off, since that is what opens them. The
 * button handlers then act on state shared with the passenger fixture: the player's cash, the
 * event flag and the career's last route. Number formatting is checked on its own, without any
 * screen.
 */
#include "game/route/CareerInfoMenuContainer.hpp"

#include <gtest/gtest.h>

#include "PassengerFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/MultilanguageText.hpp"

namespace {

class CareerInfoMenuContainerTest : public PassengerFixture {
protected:
    // The object carries both the plain text and the language component, because the tests read
    // the finished string through the latter's textComp.
    engine::Ref<MultilanguageText> Label(const char* name, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent->transform());
        object->AddComponent<engine::Text>();
        auto* label = object->AddComponent<MultilanguageText>();
        label->languageKey = name;
        return label;
    }

    // Both menus start inactive, so an active one later proves that the code under test opened it.
    // The buttons are separate root objects, which the tests click by invoking onClick.
    CareerInfoMenuContainer* MakeScreens() {
        engine::GameObject* root = engine::GameObject::Create("CareerInfo");
        auto* screens = root->AddComponent<CareerInfoMenuContainer>();
        screens->incomeMenu = engine::GameObject::Create("IncomeMenu", &root->transform());
        screens->incomeMenu->SetActive(false);
        screens->infoText = Label("info", screens->incomeMenu.get());
        screens->totalPassengerText = Label("passengers", screens->incomeMenu.get());
        screens->totalIncomeText = Label("income", screens->incomeMenu.get());
        screens->oldIncomeText = Label("old", screens->incomeMenu.get());
        screens->newIncomeText = Label("new", screens->incomeMenu.get());
        screens->approveButton = engine::GameObject::Create("Approve")->AddComponent<engine::Button>();
        screens->rejectButton = engine::GameObject::Create("Reject")->AddComponent<engine::Button>();
        screens->careerCompleteMenu = engine::GameObject::Create("CareerComplete", &root->transform());
        screens->careerCompleteMenu->SetActive(false);
        screens->tableContainer = engine::GameObject::Create("Table", &screens->careerCompleteMenu->transform());
        screens->okButton = engine::GameObject::Create("Ok")->AddComponent<engine::Button>();
        // Runs for each row made from the template, giving it a list component and three child
        // labels of its own.
        screens->itemTemplate = std::make_shared<engine::ObjectTemplate>("UI/CareerRow", [](engine::GameObject& row) {
            auto* list = row.AddComponent<CareerInfoListComponent>();
            // Pairs the address of each field with its key, so that one loop body can create the
            // label and store it in the right field.
            for (auto [field, name] : {std::pair{&list->destination, "destination"},
                                       std::pair{&list->passengers, "passengers"}, std::pair{&list->income, "income"}}) {
                engine::GameObject* object = engine::GameObject::Create(name, &row.transform());
                object->AddComponent<engine::Text>();
                auto* label = object->AddComponent<MultilanguageText>();
                label->languageKey = name;
                *field = label;
            }
        });
        return screens;
    }
};

TEST_F(CareerInfoMenuContainerTest, IndonesianThousandsHaveDotsAndNoDecimals) {
    // Dots go in groups of three from the right, so 999 has none and 1234567 becomes 1.234.567.
    // The last value is the lowest a long long can hold: it has no positive counterpart, so a
    // formatter that negates first would overflow. It is written as a subtraction because its
    // digits alone do not fit the type.
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {123456, "123.456"}, {246912, "246.912"},
        {1234567, "1.234.567"}, {-5000, "-5.000"}, {-9223372036854775807LL - 1, "-9.223.372.036.854.775.808"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(CareerInfoMenuContainer::FormatN0(value), text);
}

TEST_F(CareerInfoMenuContainerTest, IncomePopupShowsTheStopAndItsButtonsPayOnceOrTwice) {
    StartRoute(1);
    gc->language = std::map<std::string, std::string>{{"income", "Rp. {0}"}, {"new", "Rp. {0}"}, {"info", "{0}"}};
    CareerInfoMenuContainer* screens = MakeScreens();
    pc->AddPassengers("A", "B", 300);
    // Starting from zero makes the cash checked below exactly what the button paid.
    gc->player->cash = 0;
    ASSERT_TRUE(DropOffUntilPopup());
    EXPECT_TRUE(screens->incomeMenu->activeSelf());
    Step(2);
    // 300 passengers bring 1,500,000, or 5,000 each; the other label offers twice that, 3,000,000.
    EXPECT_EQ(screens->totalIncomeText->textComp->text(), "Rp. 1.500.000");
    EXPECT_EQ(screens->newIncomeText->textComp->text(), "Rp. 3.000.000");
    EXPECT_EQ(screens->infoText->textComp->text(), "Station B");
    // The stop already counts as visited while the popup is open, before either button is pressed.
    EXPECT_TRUE(GameMode::CAREER_MODE->LastRoute().IsStationVisited("B"));
    screens->rejectButton->onClick.Invoke();
    EXPECT_FALSE(screens->incomeMenu->activeSelf());
    // Rejecting the doubled offer still pays the plain income once.
    EXPECT_EQ(Cash(), 1500000);
    EXPECT_FALSE(pc->eventInProgress);
}

TEST_F(CareerInfoMenuContainerTest, CareerTableListsOneRowPerCityAndItsOkEndsTheRoute) {
    StartRoute(2);
    gc->language = std::map<std::string, std::string>{
        {"destination", "{0}/{1}"}, {"passengers", "{0}"}, {"income", "Rp. {0}"}};
    CareerInfoMenuContainer* screens = MakeScreens();
    // An earlier drop-off at B, stored as passengers and income split by a bar: 2 passengers and
    // 10,000.
    pc->passengerDroppedInfo["B"] = "2|10000";
    pc->AddPassengers("A", "C", 1);
    GameMode::CAREER_MODE->LastRoute().trackIndex = 2;
    ASSERT_TRUE(DropOffUntilPopup());
    // Finishes the income popup through its callback instead of a button, which brings up the
    // career table.
    incomePopups.back().onComplete();
    ASSERT_TRUE(screens->careerCompleteMenu->activeSelf());
    const auto rows = screens->tableContainer->transform().childCount();
    ASSERT_EQ(rows, 2);
    auto* first = screens->tableContainer->transform().GetChild(0)->gameObject().GetComponent<CareerInfoListComponent>();
    Step(2);
    // The pattern "{0}/{1}" shows both parameters, and the first is empty here, hence the leading
    // slash. C's row comes before B's, although B was recorded first.
    EXPECT_EQ(first->destination->textComp->text(), "/Gamma");
    EXPECT_EQ(first->income->textComp->text(), "Rp. 13.000");
    auto* second = screens->tableContainer->transform().GetChild(1)->gameObject().GetComponent<CareerInfoListComponent>();
    EXPECT_EQ(second->destination->textComp->text(), "/Beta");
    EXPECT_EQ(second->passengers->textComp->text(), "2");
    EXPECT_EQ(second->income->textComp->text(), "Rp. 10.000");
    screens->okButton->onClick.Invoke();
    EXPECT_FALSE(screens->careerCompleteMenu->activeSelf());
    // Pressing OK clears the track as well as closing the menu, so the route no longer counts as
    // under way.
    EXPECT_EQ(GameMode::CAREER_MODE->LastRoute().trackIndex, JsonDatabase::GameplayData::EMPTY_INT);
}

}  // namespace
