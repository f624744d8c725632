// The game's part of a traffic vehicle: lamps, siren, and its reactions to the player's horn and flash.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Color.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Renderer;
class TSSimpleCar;
class Transform;
}  // namespace engine

class ZORVEKTrafficCar;
class DayNightController;

/// Marks a vehicle's body collider and leads from it to its car (the toll gate takes cars this way).
class AIBody : public engine::Behaviour {
public:
    engine::Ref<ZORVEKTrafficCar> parent;
    void SetParent(ZORVEKTrafficCar* car);
    ZORVEKTrafficCar* GetTraffic() const { return parent.get(); }
};

/// Moves aside for a bus horning behind it (to the left parallel lane, else by a -4 m offset until the bus
/// is 2 m farther than at the horn), stands while a bus that flashed it stays in its search fan, slows
/// while it meets the bus head-on, lifts its limits while overtaking, and brakes on ForceBrake.
class ZORVEKTrafficCar : public engine::Behaviour {
public:
    enum class CarType : int { BUS = 0, CAR = 1, MOTORCYCLE = 2 };
    enum class LightType : int { Brake = 0, Head = 1, LeftSignal = 2, RightSignal = 3, Siren = 4, CityLight = 5 };

    CarType Type = CarType::CAR;
    float overtakeVolume = 1.0f;
    bool isAside = false;
    engine::Ref<engine::GameObject> klaxonerObj;
    float firstKlaxonerDistance = 0.0f;
    float currentKlaxonerDistance = 0.0f;
    engine::Ref<engine::Renderer> brakeLight, headLight, leftSignal, rightSignal, sirenLight;
    engine::Ref<engine::GameObject> headLightEffect;
    engine::Color brakeOn{1.0f, 0.1f, 0.1f, 1.0f};
    engine::Color signalOn{1.0f, 0.6f, 0.0f, 1.0f};
    engine::Color cityOn{0.4f, 0.0f, 0.0f, 1.0f};
    float KlaxonedCarOffset = -4.0f;
    float KlaxonedCarTime = 4.0f;
    float CastRadius = 1.0f;
    float KlaxonCarDetectOffset = 2.0f;
    float AsideForcedThrottle = 0.2f;
    engine::Ref<engine::AudioSource> KlaxonAudioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> KlaxonSounds;
    int PlayerLayer = 0;
    float MinRotationTolerance = 0.0f;
    float MaxRotationTolerance = 90.0f;
    engine::Ref<engine::Transform> DimRayStartPos;
    engine::Ref<engine::GameObject> legOnTop, legOnBttom;
    bool isBeamed = false;
    bool isDimmerSeen = false;
    int RayCount = 20;
    float RayOffset = 0.1f;
    float DetectPlayerFrontDistance = 50.0f;
    bool checkMeetPlayer = false;
    int MAX_KLAXON_RANDOM_TRY = 10;
    float initMaxAcceleration = 0.0f;
    float initMaxSpeed = 0.0f;
    bool initialized = false;
    bool brake = false;
    std::vector<engine::Ref<engine::GameObject>> flares;
    bool blinking = false;
    engine::Color prevBrakeColor{0.0f, 0.0f, 0.0f, 1.0f};

    void ForceBrake();
    float GetSpeed() const;
    void SetBeamed(bool beamed) { isBeamed = beamed; }
    void SetAside(engine::GameObject* klaxoningObj);
    /// How far the car moves over for a horning bus (negative: left).
    float AsideOffset() const;
    void PlayKlaxon() { PlayKlaxon({}, 0.0f); }
    void PlayKlaxon(const std::string& playerSoundName, float delay);
    void PlayEngineAudio();
    void StopEngineAudio();
    bool isPlayingEngineAudio() const;
    void SetForcedThrottle(float value);
    void ReleaseForcedThrottle();
    void TurnLight(bool on);
    void TurnSirenLight(bool on);
    void TurnBrakeLight(bool on);
    void TurnLeftSignal(bool on);
    void TurnRightSignal(bool on);
    void TurnVehicleLight(LightType type, bool on);
    bool GetLightStatus(LightType type) const;
    static void SetEmissionColor(engine::Renderer* renderer, engine::Color color, int index);
    /// Enables a shader keyword on material `index` of the renderer, or on all of them when negative.
    static void EnableMaterial(engine::Renderer* renderer, const char* keyword, int index);
    /// The bus is in this car's search fan, on its lane (or already detected), facing the other way.
    bool DetectPlayer();
    bool IsOppositeDirection(const engine::Transform& other) const;

    engine::TSNavigation* navigation() const { return trafficNavigation_.get(); }
    ZORVEKTrafficAI* ai() const { return ai_.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DetectKlaxoner();
    void DetectBeamer();
    void DetectMeeting();
    void DetectOvertaking();
    void UpdateLegs();
    void DropBeam();
    /// Gives the lamp glasses their emission, so that switching a lamp on draws it lit, and starts dark.
    void SetupLamps();
    /// The navigation's turn ahead: the signal on that side blinks, both go dark for straight on.
    void SignalTurn(engine::TSConnectorDirection direction);
    engine::Routine MeetPlayerRoutine();
    engine::Routine KlaxonRoutine(std::string playerSoundName, float delay);
    engine::Routine BlinkRoutine(LightType type);
    engine::Routine FadeRoutine();

    engine::Ref<engine::TSSimpleCar> simpleCar_;
    /// The day/night clock whose switch this car's head and city lamps follow.
    engine::Ref<DayNightController> todController_;
    engine::Ref<engine::TSNavigation> trafficNavigation_;
    engine::Ref<ZORVEKTrafficAI> ai_;
    engine::Ref<engine::AudioSource> engineAudioSource_;
    engine::Ref<engine::AudioSource> sirenAudioSource_;
    engine::RoutineHandle klaxonHandle_;
    engine::RoutineHandle meetHandle_;
    engine::RoutineHandle fadeHandle_;
    /// One blink per side: a repeated switch restarts it instead of running two out of step.
    engine::RoutineHandle leftBlink_;
    engine::RoutineHandle rightBlink_;
    int lastSpeed_ = 0;
};
