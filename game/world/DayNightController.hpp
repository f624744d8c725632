// The route's day/night controller: the start hour, the sky clock's progress and the night lighting.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "game/world/RainGenerator.hpp"

class GameMode;
class GameSettings;
class ZORVEKRain;
class ZORVEKLightning;

/// Component of the day/night template that the game controller instantiates for each route. The night
/// lighting is on from 20:00 to 06:00, checked once per clock hour.
class DayNightController : public engine::Behaviour {
public:
    /// Called with true when the night lighting goes on, false when it goes off.
    engine::Event<bool> TurnLight;
    /// The state of the last check in this process; taken by components that appear later.
    static inline bool isLightTurnedOn = false;
    static bool IsLightTurnedOn() { return isLightTurnedOn; }

    engine::Ref<RainGenerator> rainGenerator;
    engine::Ref<ZORVEKRain> rainManager;
    engine::Ref<ZORVEKLightning> lightningManager;
    /// The clock's hour, 0 to 24, copied at start and every frame.
    float currentTime = 0.0f;
    int currentHour = 0;
    /// The rounded hour at which the next light check is due.
    int nextHour = 0;
    std::shared_ptr<GameSettings> _playerSettings;
    GameMode* _gameMode = nullptr;
    engine::Ref<engine::SkyDome> sky;
    engine::Ref<engine::SkyClock> time;

    void Start() override;
    void Update() override;
    /// Applies the light rule to the sky's hour and notifies every listener.
    void Check();

    /// The hour a route starts at: a drawn morning or night hour for a new route, else the saved one.
    static float ChooseStartHour(bool newRoute, bool morningSchedule, float savedHour);
};
