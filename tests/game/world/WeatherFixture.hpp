// Test fixture for the sky and weather: a fresh engine with a game controller, its player and the career
// mode, and the day/night template built as a route builds it.
#pragma once

#include <gtest/gtest.h>

#include "content/templates/RouteTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Random.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

class WeatherFixture : public EngineFixture {
protected:
    WeatherFixture() { MakeGame(); }

    /// The game controller with its player and the career mode, all records empty.
    void MakeGame() {
        engine::GameObject* object = engine::GameObject::Create("GameController");
        player = object->AddComponent<Player>();
        controller = object->AddComponent<GameController>();
        controller->player = player;
        controller->gameMode = GameMode::CAREER_MODE;
        GameMode::CAREER_MODE->LastState().Reset();
        GameMode::CAREER_MODE->LastRoute().Reset();
        GameMode::CAREER_MODE->LastRainData().Reset();
        DayNightController::isLightTurnedOn = false;
        settings().timeCycle = false;
        settings().rain = false;
        settings().morningSchedule = true;
    }
    ~WeatherFixture() override { GameMode::CAREER_MODE->LastRainData().Reset(); }

    GameSettings& settings() { return *player->settings; }

    /// A new career route (no saved position, a track index) or a continued one at `hour`.
    void SavedRoute(bool continued, float hour = -99.0f) {
        GameMode::CAREER_MODE->LastRoute().trackIndex = 0;
        GameMode::CAREER_MODE->LastState().worldPosition = continued ? engine::Vector3{10, 0, 5} : engine::Vector3{};
        GameMode::CAREER_MODE->LastState().hourTime = hour;
    }

    /// Builds the day/night template; it starts on the next frame.
    DayNightController* MakeDayNight() {
        static const auto tmpl = std::make_shared<engine::ObjectTemplate>("Test/DayNight", &RouteTemplates::BuildDayNight);
        tod = engine::Instantiate(*tmpl)->GetComponent<DayNightController>();
        controller->todController = engine::Ref<DayNightController>(tod);
        return tod;
    }

    engine::SkyDome& sky() { return *tod->sky; }

    Player* player = nullptr;
    GameController* controller = nullptr;
    DayNightController* tod = nullptr;
};

}  // namespace busgame::test
