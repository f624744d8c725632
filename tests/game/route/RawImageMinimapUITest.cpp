// The HUD's minimap panel: sliding away and back, and the opacity states switching it and its show button.
#include "game/route/RawImageMinimapUI.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "support/GameFixture.hpp"

namespace {

class RawImageMinimapUITest : public GameFixture {
protected:
    RawImageMinimapUITest() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        engine::GameObject* holder = engine::GameObject::Create("Minimap");
        ui = holder->AddComponent<RawImageMinimapUI>();
        engine::GameObject* panel = engine::GameObject::Create("Panel", &holder->transform());
        panel->transform().SetPosition({300.0f, 200.0f, 0.0f});
        ui->minimapParent = &panel->transform();
        ui->_MapImage = panel->AddComponent<engine::RawImage>();
        engine::GameObject* show = engine::GameObject::Create("Show");
        ui->_ButtonShowImage = show->AddComponent<engine::Image>();
        show->SetActive(false);
        Step();
    }
    engine::Vector3 PanelAt() const { return ui->minimapParent->position(); }
    bool ShowButton() const { return ui->_ButtonShowImage->gameObject().activeSelf(); }

    RawImageMinimapUI* ui = nullptr;
};

TEST_F(RawImageMinimapUITest, HidingSlidesThePanelAwayAndShowingBringsItBack) {
    ui->HideMinimap();
    EXPECT_TRUE(ui->isHidden);
    EXPECT_TRUE(ShowButton());
    Step(30);  // a quartic ease-in has barely moved after a quarter of the slide
    EXPECT_GT(PanelAt().y, 190.0f);
    Step(100);
    EXPECT_NEAR(PanelAt().y, -200.0f, 1e-3f);
    EXPECT_NEAR(PanelAt().x, 300.0f, 1e-3f);
    ui->ShowMinimap();
    EXPECT_FALSE(ui->isHidden);
    EXPECT_FALSE(ShowButton());
    Step(30);  // an ease-out covers most of the way early
    EXPECT_GT(PanelAt().y, 50.0f);
    Step(100);
    EXPECT_NEAR(PanelAt().y, 200.0f, 1e-3f);
}

TEST_F(RawImageMinimapUITest, ASlideInterruptedEitherWayStillComesHome) {
    // Hidden, then shown and hidden again half-way back, then shown: each time it ends where it began.
    struct Case {
        int framesBeforeTurning;
    };
    for (const Case c : {Case{10}, Case{60}, Case{110}}) {
        ui->HideMinimap();
        Step(130);
        ui->ShowMinimap();
        Step(c.framesBeforeTurning);
        ui->HideMinimap();
        Step(130);
        EXPECT_NEAR(PanelAt().y, -200.0f, 1e-3f) << c.framesBeforeTurning;
        ui->ShowMinimap();
        Step(130);
        EXPECT_NEAR(PanelAt().y, 200.0f, 1e-3f) << c.framesBeforeTurning;
        EXPECT_NEAR(PanelAt().x, 300.0f, 1e-3f) << c.framesBeforeTurning;
    }
    // Showing half-way through the hide slide turns it straight back home.
    ui->HideMinimap();
    Step(60);
    ui->ShowMinimap();
    Step(130);
    EXPECT_NEAR(PanelAt().y, 200.0f, 1e-3f);
}

TEST_F(RawImageMinimapUITest, TheOpacityStatesSwitchThePanelAndWhileHiddenItsShowButton) {
    ui->SetOpacity(0.43f);
    EXPECT_FLOAT_EQ(ui->_MapImage->color().a, 0.43f);
    EXPECT_FLOAT_EQ(ui->_ButtonShowImage->color().a, 0.43f);
    ui->EnableSelf(false);
    EXPECT_FALSE(ui->IsShown());
    EXPECT_FALSE(ShowButton()) << "a shown panel leaves its show button alone";
    ui->EnableSelf(true);
    ui->HideMinimap();
    ui->EnableSelf(false);
    EXPECT_FALSE(ShowButton());
    ui->EnableSelf(true);
    EXPECT_TRUE(ShowButton());
    EXPECT_TRUE(ui->IsShown());
}

}  // namespace
