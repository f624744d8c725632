// The settings page: widgets show the settings (clamped), changes go into them at once, closing saves and
// leaves the game not started in the menu scene or going in the driving scene.
#include <gtest/gtest.h>

#include "engine/core/QualitySettings.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "game/core/Database.hpp"
#include "game/core/Player.hpp"
#include "game/core/SettingsMenu.hpp"
#include "game/core/TitleScreenController.hpp"
#include "tests/game/core/MenuFixture.hpp"

namespace busgame::test {
namespace {

using engine::StoredSettings;

// Assembles the settings page by hand beside a main menu page. Steering type and the level groups
// get their listeners here, as a scene would supply them; the sliders, the left, right and rain
// toggles and the traffic toggles get none, so the page has to connect those itself while it is
// open.
class SettingsMenuTest : public MenuFixture {
protected:
    // The catalogue is loaded before the dictionary is built from it, and both come before the
    // selected bus, whose id is the key for the driver position. The pages are added before the
    // holder wakes, and the main menu becomes the page that closing returns to.
    SettingsMenuTest() {
        auto* database = controllerObject->AddComponent<Database>();
        database->LoadCatalogue(R"({"buses": [{"id": "JB-001"}],
            "steers": [{"id": "SW", "mode": 0}, {"id": "ST", "mode": 1}, {"id": "SA", "mode": 2}]})");
        database->SetDictionary();
        controller->database = database;
        player = controllerObject->AddComponent<Player>();
        controller->player = player;
        player->selectedBusID = "JB-001";
        AddPage("MainMenu");
        BuildPage();
        WakeHolder();
        holder->Goto("MainMenu");
    }

    // A null group makes a toggle that switches independently of the others.
    engine::Toggle* MakeToggle(const std::string& name, engine::GameObject& parent, engine::ToggleGroup* group) {
        auto* toggle = engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Toggle>();
        if (group != nullptr) toggle->SetGroup(group);
        return toggle;
    }

    /// Level toggles "Toggle<n>" bound, as a scene binds them, to a level handler.
    engine::GameObject* LevelGroup(const std::string& name, std::initializer_list<int> levels,
                                   void (SettingsMenu::*handler)(int)) {
        engine::GameObject* object = engine::GameObject::Create(name, &pageObject->transform());
        auto* group = object->AddComponent<engine::ToggleGroup>();
        // The listeners hold a reference that tests false once the page is gone, so a toggle that
        // outlives the page does not call into it.
        engine::Ref<SettingsMenu> bound(page);
        // The level is part of the child's name: {1, 3, 5} gives Toggle1, Toggle3 and Toggle5, the
        // names by which the tests find them.
        for (int level : levels) {
            MakeToggle("Toggle" + std::to_string(level), *object, group)
                ->onValueChanged.AddListener([bound, handler, level](bool on) {
                    // Changing from level 3 to 5 fires both toggles, one off and one on. Reacting
                    // to the one switched on keeps the handler from also being called with the
                    // level just left.
                    if (on && bound) (bound.get()->*handler)(level);
                });
        }
        return object;
    }

    void BuildPage() {
        pageObject = engine::GameObject::Create("SettingsMenu", &holderObject->transform());
        // Switched off before the component is added, so the page does not begin work until it is
        // opened, when its widgets are all in place.
        pageObject->SetActive(false);
        page = pageObject->AddComponent<SettingsMenu>();
        page->MenuId = "SettingsMenu";
        engine::GameObject* steer = engine::GameObject::Create("Steer", &pageObject->transform());
        auto* steerGroup = steer->AddComponent<engine::ToggleGroup>();
        engine::Ref<SettingsMenu> bound(page);
        // The steer id serves as the toggle's name as well as the value passed to the handler, so
        // the ids must agree with the catalogue's.
        for (const char* id : {"SW", "ST", "SA"}) {
            MakeToggle(id, *steer, steerGroup)->onValueChanged.AddListener([bound, id = std::string(id)](bool on) {
                if (on && bound) bound->OnSteerTypeChange(id);
            });
        }
        page->steerTypeToggleGroup = steer;
        page->sensitivitySlider = engine::GameObject::Create("Sensitivity", &pageObject->transform())
                                      ->AddComponent<engine::Slider>();
        // The upper limit to which a larger stored sensitivity is brought down.
        page->sensitivitySlider->maxValue = 100.0f;
        page->sensitivitySlider->wholeNumbers = true;
        page->steerLeftToggle = MakeToggle("Left", *pageObject, nullptr);
        page->steerRightToggle = MakeToggle("Right", *pageObject, nullptr);
        page->rainToggle = MakeToggle("Rain", *pageObject, nullptr);
        page->graphicToggleGroup = LevelGroup("Graphics", {1, 3, 5}, &SettingsMenu::OnQualityChange);
        page->lightToggleGroup = LevelGroup("Light", {0, 1, 2}, &SettingsMenu::OnLightQualityChange);
        page->shadowsToggleGroup = LevelGroup("Shadows", {0, 1}, &SettingsMenu::OnShadowsQualityChange);
        engine::GameObject* traffic = engine::GameObject::Create("Traffic", &pageObject->transform());
        auto* trafficGroup = traffic->AddComponent<engine::ToggleGroup>();
        // Lets the group have no toggle on, which is how a density without a toggle of its own
        // appears.
        trafficGroup->allowSwitchOff = true;
        // The position in the list is the density, so the toggles must be added in rising order.
        for (int density = 0; density < 4; ++density) {
            page->trafficDensityToggle.emplace_back(MakeToggle("T" + std::to_string(density), *traffic, trafficGroup));
        }
        page->driverPosition = engine::GameObject::Create("Driver", &pageObject->transform())
                                   ->AddComponent<engine::Slider>();
        // The driver positions used in the tests, 12.5 and -20, lie inside this range and so pass
        // through unchanged.
        page->driverPosition->minValue = -45.0f;
        page->driverPosition->maxValue = 45.0f;
        page->CloseButton = engine::GameObject::Create("Close", &pageObject->transform())->AddComponent<engine::Button>();
        // Registers the page with the holder; the Id is the text that Goto is given to open it.
        auto model = std::make_shared<MenuModel>();
        model->Id = "SettingsMenu";
        model->Controller = page;
        holder->Menus.push_back(model);
    }

    // The step after the request lets the page finish opening and fill its widgets.
    void Open() {
        holder->Goto("SettingsMenu");
        Step();
    }
    // A failed assertion here leaves just this helper; the calling test goes on with its next
    // line.
    void Close() {
        ASSERT_TRUE(page->CloseButton->Click());
        Step();
    }
    // The named child must exist and carry a toggle, as the result of Find is used directly.
    bool On(const engine::Ref<engine::GameObject>& group, const std::string& child) const {
        return group->transform().Find(child)->gameObject().GetComponent<engine::Toggle>()->isOn();
    }

    Player* player = nullptr;
    engine::GameObject* pageObject = nullptr;
    SettingsMenu* page = nullptr;
};

TEST_F(SettingsMenuTest, WidgetsShowTheSettingsAndAStoredSensitivityIsClampedToTheSlider) {
    // A reference to the player's own settings, so later checks see what the page writes back.
    GameSettings& settings = *player->settings;
    settings.steerID = "ST";
    // 150 is above the slider's 100. Opening shows 100 and also writes 100 into the settings, and
    // that is the number stored on closing.
    settings.steerSensitivity = 150;
    settings.steerLeft = false;
    settings.rain = false;
    settings.graphic = 5;
    settings.shadersQuality = 2;
    settings.shadowsQuality = 0;
    settings.trafficDensity = 2;
    // The driver position is kept per bus, under the id selected in the constructor.
    settings.busPreferences.Get("JB-001").driverHPosAdj = 12.5f;
    Open();
    EXPECT_EQ(controller->GetGameState(), GameState::ON_PAUSED) << "the open page pauses the game";
    EXPECT_TRUE(On(page->steerTypeToggleGroup, "ST"));
    EXPECT_EQ(page->sensitivitySlider->value(), 100.0f);
    EXPECT_EQ(settings.steerSensitivity, 100);
    EXPECT_FALSE(page->steerLeftToggle->isOn());
    EXPECT_TRUE(page->steerRightToggle->isOn());
    EXPECT_FALSE(page->rainToggle->isOn());
    EXPECT_TRUE(On(page->graphicToggleGroup, "Toggle5"));
    EXPECT_TRUE(On(page->lightToggleGroup, "Toggle2"));
    EXPECT_TRUE(On(page->shadowsToggleGroup, "Toggle0"));
    EXPECT_TRUE(page->trafficDensityToggle[2]->isOn());
    EXPECT_EQ(page->driverPosition->value(), 12.5f);
    EXPECT_EQ(settings.graphic, 5) << "showing a value writes the same value back";
    EXPECT_EQ(settings.steerID, "ST");

    Close();
    EXPECT_EQ(StoredSettings::GetInt("sSensitivity"), 100) << "the clamped value is what closing stores";
}

TEST_F(SettingsMenuTest, ChangesGoIntoTheSettingsAtOnceAndReachTheStoreOnClose) {
    player->settings->trafficDensity = 9;  // no toggle for it
    Open();
    for (const auto& toggle : page->trafficDensityToggle) {
        EXPECT_FALSE(toggle->isOn()) << "a density beyond the toggles leaves them as they were";
    }
    // A marker in the store: the click below turns rain off in the settings, while this 1 must
    // stay until closing replaces it with 0.
    StoredSettings::SetInt("sRain", 1);
    // The click inverts the toggle, so it has to be on beforehand for rain to end up false.
    ASSERT_TRUE(page->rainToggle->isOn());
    ASSERT_TRUE(page->rainToggle->Click());
    // This click reaches OnQualityChange(1) through the listener from LevelGroup, whereas the
    // traffic click after it relies on the page's own binding.
    page->graphicToggleGroup->transform().Find("Toggle1")->gameObject().GetComponent<engine::Toggle>()->Click();
    page->trafficDensityToggle[3]->Click();
    page->driverPosition->SetValue(-20.0f);
    EXPECT_FALSE(player->settings->rain);
    EXPECT_EQ(player->settings->graphic, 1);
    EXPECT_EQ(player->settings->trafficDensity, 3);
    EXPECT_EQ(player->settings->busPreferences.Get("JB-001").driverHPosAdj, -20.0f);
    EXPECT_EQ(StoredSettings::GetInt("sRain"), 1) << "nothing is stored while the page is open";

    Close();
    EXPECT_EQ(StoredSettings::GetInt("sRain"), 0);
    EXPECT_EQ(StoredSettings::GetInt("sGraphic"), 1);
    EXPECT_EQ(StoredSettings::GetInt("sTrafficDensity"), 3);
    // The bus preferences are stored as one text, so the new position is looked for inside it.
    EXPECT_NE(StoredSettings::GetString("sBusPrefs").find("-20.0"), std::string::npos);

    page->rainToggle->SetIsOn(true);  // the closed page has let go of its widgets
    EXPECT_FALSE(player->settings->rain);
}

TEST_F(SettingsMenuTest, ClosingLeavesTheMenuSceneNotStartedAndTheDrivingSceneGoing) {
    for (const bool menuScene : {true, false}) {
        SCOPED_TRACE(menuScene ? "menu scene" : "driving scene");
        engine::GameObject* title = nullptr;
        // The scene counts as the menu scene when a TitleScreenController is present. The
        // component is disabled because its presence is what counts, not its own work.
        if (menuScene) {
            title = engine::GameObject::Create("TitleScreen");
            title->AddComponent<TitleScreenController>()->SetEnabled(false);
        }
        // The setting and the active quality level are made to differ in both passes, so applying
        // the setting shows as 5 and leaving it alone as 0. Without the reset, the 5 from the menu
        // pass would still be active in the second.
        player->settings->graphic = 5;
        engine::QualitySettings::SetQualityLevel(0);
        Open();
        ASSERT_EQ(controller->GetGameState(), GameState::ON_PAUSED);
        Close();
        // The casts give both branches of the conditional the same pointer type.
        EXPECT_EQ(controller->GetGameState(), menuScene ? static_cast<GameState*>(GameState::NOT_STARTED)
                                                        : static_cast<GameState*>(GameState::ON_GOING));
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), menuScene ? 5 : 0)
            << "the menu scene applies the quality level; the driving scene leaves it to its interface";
        if (title != nullptr) {
            // Removed at once, as the driving pass must not find a title screen.
            engine::DestroyImmediate(title);
        }
    }
}

}  // namespace
}  // namespace busgame::test
