// The game's part of a traffic vehicle: lamps, siren, and its reactions to the player's horn and flash.
#include "game/traffic/ZORVEKTrafficCar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"
#include "game/world/DayNightController.hpp"

namespace {
constexpr const char* kEmission = "_EmissionColor";
constexpr const char* kEmissionKeyword = "_EMISSION";
// Time between two switches of a signal lamp, so a full on-off cycle takes 0.4 s.
constexpr float kBlinkSeconds = 0.2f;
// Passed to SetForcedThrottle, where it becomes throttle, acceleration limit and top speed
// together, which in effect lifts the car's own limits.
constexpr float kOvertakeForcing = 10000.0f;
/// Half the width of the widest traffic vehicle (a coach), and the room kept from it when moving aside.
constexpr float kWidestNeighbourHalf = 1.25f;
constexpr float kAsideMargin = 0.3f;

// Squared distance over all four channels, alpha included. No root is taken, so a threshold must
// be squared too: 1e-10 here means colours about 1e-5 apart.
float ColorDistance(engine::Color a, engine::Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) + (a.a - b.a) * (a.a - b.a);
}

engine::Color EmissionOf(engine::Renderer* renderer) {
    if (renderer == nullptr) return engine::Color::black();
    std::shared_ptr<engine::Material> material = renderer->material();
    return material ? material->GetColor(kEmission) : engine::Color::black();
}
}  // namespace

void AIBody::SetParent(ZORVEKTrafficCar* car) { parent = engine::Ref<ZORVEKTrafficCar>(car); }

void ZORVEKTrafficCar::Awake() {
    simpleCar_ = engine::Ref<engine::TSSimpleCar>(gameObject().GetComponent<engine::TSSimpleCar>());
    trafficNavigation_ = engine::Ref<engine::TSNavigation>(gameObject().GetComponent<engine::TSNavigation>());
    ai_ = engine::Ref<ZORVEKTrafficAI>(gameObject().GetComponent<ZORVEKTrafficAI>());
    engineAudioSource_ = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
    GameController* gc = GameController::Instance();
    // Without a controller the car keeps no clock, and OnEnable then leaves the head and city
    // lamps as they are.
    if (gc != nullptr && gc->todController) {
        todController_ = gc->todController;
        todController_->TurnLight.Add(this, &ZORVEKTrafficCar::TurnLight);
    }
    if (simpleCar_) {
        // The callbacks hold a Ref instead of the bare pointer and test it, so a call that comes
        // after the car is gone does nothing.
        engine::Ref<ZORVEKTrafficCar> self(this);
        simpleCar_->onBrakeLampChanged = [self](bool on) {
            if (self) self->TurnBrakeLight(on);
        };
    }
    if (trafficNavigation_) {
        engine::Ref<ZORVEKTrafficCar> self(this);
        trafficNavigation_->onTurnAnnounced = [self](engine::TSConnectorDirection direction) {
            if (self) self->SignalTurn(direction);
        };
    }
}

void ZORVEKTrafficCar::Start() {
    if (AIBody* body = gameObject().GetComponentInChildren<AIBody>(true)) body->SetParent(this);
    if (simpleCar_) {
        // These limits are what ReleaseForcedThrottle puts back, so they must be read before
        // SetForcedThrottle overwrites them for the first time.
        initMaxAcceleration = simpleCar_->maxAcceleration;
        initMaxSpeed = simpleCar_->maxSpeed;
        lastSpeed_ = static_cast<int>(simpleCar_->speed);
    }
    initialized = true;
    SetupLamps();
}

void ZORVEKTrafficCar::SetupLamps() {
    if (!simpleCar_) return;
    // Without the keyword the renderer leaves a material's emission out, so a lamp switched on would
    // still be drawn dark.
    for (engine::Renderer* lamp : {brakeLight.get(), headLight.get(), leftSignal.get(), rightSignal.get()}) {
        EnableMaterial(lamp, kEmissionKeyword, 0);
    }
    // Switching the brake lamp off paints it with prevBrakeColor, so a city light already set by
    // OnEnable survives this setup.
    TurnBrakeLight(false);
    TurnLeftSignal(false);
    TurnRightSignal(false);
}

// Both signals share the blinking flag, so the old side is switched off before the new one is
// switched on. In the reverse order the off call would clear the flag and the new side's blink
// would end at its next check.
void ZORVEKTrafficCar::SignalTurn(engine::TSConnectorDirection direction) {
    switch (direction) {
        case engine::TSConnectorDirection::Left:
            TurnRightSignal(false);
            TurnLeftSignal(true);
            break;
        case engine::TSConnectorDirection::Right:
            TurnLeftSignal(false);
            TurnRightSignal(true);
            break;
        case engine::TSConnectorDirection::Straight:
            TurnLeftSignal(false);
            TurnRightSignal(false);
            break;
    }
}

void ZORVEKTrafficCar::OnDestroy() {
    // The clock may have gone first, at the end of a route.
    if (todController_) todController_->TurnLight.Remove(this, &ZORVEKTrafficCar::TurnLight);
    todController_ = {};
}

void ZORVEKTrafficCar::OnEnable() {
    // A pooled car coming back takes the lamps of the hour.
    if (todController_) TurnLight(DayNightController::isLightTurnedOn);
    // A meeting left over from the car's last use would keep DetectMeeting and DetectOvertaking
    // returning early.
    checkMeetPlayer = false;
    // About one enable in five starts with the siren on.
    if (sirenLight) TurnSirenLight(engine::Random::value() > 0.8f);
}

// DetectMeeting runs before DetectOvertaking, so a meeting that begins in this frame already keeps
// the overtaking step from touching the throttle limits.
void ZORVEKTrafficCar::Update() {
    DetectKlaxoner();
    DetectBeamer();
    DetectMeeting();
    DetectOvertaking();
    UpdateLegs();
}

void ZORVEKTrafficCar::ForceBrake() {
    if (ai_) ai_->ForceBrake();
}

float ZORVEKTrafficCar::GetSpeed() const { return simpleCar_ ? simpleCar_->GetSpeed() : 0.0f; }

// One value serves as throttle, acceleration limit and top speed: a small one slows the car, a
// huge one frees it. The normal limits stay in initMaxAcceleration and initMaxSpeed, so repeated
// calls do not lose them.
void ZORVEKTrafficCar::SetForcedThrottle(float value) {
    if (!simpleCar_) return;
    simpleCar_->useForcedThrottle = true;
    simpleCar_->forcedThrottle = value;
    simpleCar_->maxAcceleration = value;
    simpleCar_->maxSpeed = value;
}

void ZORVEKTrafficCar::ReleaseForcedThrottle() {
    // Before Start has run, the stored limits have not been read from the car, and restoring them
    // would overwrite its real ones.
    if (!initialized || !simpleCar_) return;
    simpleCar_->useForcedThrottle = false;
    simpleCar_->maxAcceleration = initMaxAcceleration;
    simpleCar_->maxSpeed = initMaxSpeed;
}

// Tries a real change to the left parallel lane first. When that succeeds no horn source is
// stored, so DetectKlaxoner has nothing to undo; otherwise the car stays in its lane and slides
// sideways until the horn source has moved off.
void ZORVEKTrafficCar::SetAside(engine::GameObject* klaxoningObj) {
    if (trafficNavigation_ && ZORVEKTrafficAI::CheckCanMelipir(*trafficNavigation_, true) &&
        ZORVEKTrafficAI::Melipir(*trafficNavigation_, true)) {
        return;
    }
    if (klaxoningObj == nullptr || !ai_) return;
    klaxonerObj = engine::Ref<engine::GameObject>(klaxoningObj);
    // The distance at the moment of the horn is the base DetectKlaxoner measures against.
    firstKlaxonerDistance = engine::Vector3::Distance(klaxoningObj->transform().position(), transform().position());
    engine::Ref<ZORVEKTrafficCar> self(this);
    ai_->SetOffset(AsideOffset(), KlaxonedCarTime, [self] {
        // Set only when the slide has run its full time; a slide replaced by another SetOffset
        // call leaves the flag unchanged.
        if (self) self->isAside = true;
    });
}

float ZORVEKTrafficCar::AsideOffset() const {
    // Beside a parallel lane the car could not pull onto (its road there is taken), it moves over only as
    // far as keeps it clear of that lane's cars: sliding the whole way across would drive into them.
    const engine::TSNavigation* nav = trafficNavigation_.get();
    engine::TSMainManager* m = nav != nullptr ? nav->manager.get() : nullptr;
    const engine::TSPoints* here = m != nullptr ? m->Point({nav->currentLane, nav->currentConnector, nav->currentPoint}) : nullptr;
    const engine::TSLane* lane = here != nullptr ? m->Lane(nav->currentLane) : nullptr;
    // With no known point or lane there is no neighbour to measure against, so the full offset is
    // used. The same holds below when no parallel point is found.
    if (lane == nullptr) return KlaxonedCarOffset;
    const bool left = KlaxonedCarOffset < 0.0f;
    // A connector of -1 asks for a point of the lane itself. The sign of KlaxonedCarOffset picks
    // the side, negative being left.
    const engine::TSPoints* beside = m->Point({left ? lane->laneLinkLeft : lane->laneLinkRight, -1,
                                               left ? here->leftParalelLaneIndex : here->rightParalelLaneIndex});
    if (beside == nullptr) return KlaxonedCarOffset;
    const float gap = engine::Vector3::Distance(beside->point, here->point);
    // With lanes 3.5 m apart and a car 1.8 m wide, 3.5 - 0.9 - 1.25 - 0.3 leaves 1.05 m, so an
    // offset of -2 becomes -1.05. The floor of 0 makes the car stay put beside a very close lane,
    // and keeps the lower bound of the clamp from exceeding the upper, which std::clamp does not
    // allow.
    const float clear = std::max(0.0f, gap - nav->carWidth * 0.5f - kWidestNeighbourHalf - kAsideMargin);
    return std::clamp(KlaxonedCarOffset, -clear, clear);
}

void ZORVEKTrafficCar::DetectKlaxoner() {
    if (!klaxonerObj || !ai_) return;
    currentKlaxonerDistance = engine::Vector3::Distance(klaxonerObj->transform().position(), transform().position());
    // The source may come closer and pass; the car goes back only once it is farther off than at
    // the horn plus the margin. With 12 m at the horn and a margin of 5 m, that is beyond 17 m.
    if (currentKlaxonerDistance <= firstKlaxonerDistance + KlaxonCarDetectOffset) return;
    // Cleared before the return begins, so the next frame does not start the ease again from its
    // beginning.
    klaxonerObj = {};
    engine::Ref<ZORVEKTrafficCar> self(this);
    ai_->SetOffset(0.0f, KlaxonedCarTime, [self] {
        if (self) self->isAside = false;
    });
}

// Works in two stages. The first frame after a flash brakes before looking, so the car reacts even
// if no player is found, and then drops the beam. Once a player has been seen, the brake is
// renewed each frame while the casts still find one, so it holds for one second after the last
// sighting.
void ZORVEKTrafficCar::DetectBeamer() {
    if (!isBeamed || !ai_) return;
    if (!isDimmerSeen) {
        ai_->ForceBrake();
        if (DetectPlayer()) {
            isDimmerSeen = true;
            return;
        }
        DropBeam();
        return;
    }
    if (DetectPlayer()) {
        ai_->ForceBrake();
    } else {
        DropBeam();
    }
}

void ZORVEKTrafficCar::DropBeam() {
    // Released with the flags, so a throttle limit set for the flash does not outlast it.
    ReleaseForcedThrottle();
    isBeamed = false;
    isDimmerSeen = false;
}

// The flag and list tests come first because DetectPlayer sends out a fan of sphere casts, too
// costly to run each frame for a car with no player near. Only the first detected player is
// checked for direction here.
void ZORVEKTrafficCar::DetectMeeting() {
    if (checkMeetPlayer || !ai_ || ai_->detectedPlayers.empty() || !ai_->detectedPlayers.front()) return;
    if (!IsOppositeDirection(*ai_->detectedPlayers.front()) || !DetectPlayer()) return;
    // Blocks a second start while the routine runs; the routine clears it when the meeting is
    // over.
    checkMeetPlayer = true;
    StopRoutine(meetHandle_);
    meetHandle_ = StartRoutine(MeetPlayerRoutine());
}

// Runs in passes of one second. Each pass looks for the player, then renews the throttle limit and
// the one-second brake, so the car is held back for as long as the meeting lasts.
engine::Routine ZORVEKTrafficCar::MeetPlayerRoutine() {
    for (;;) {
        const bool found = DetectPlayer();
        if (!found) ai_->ClearDetectedPlayers();
        auto& players = ai_->detectedPlayers;
        // Entries whose player no longer exists are dropped, or the list would never count as
        // empty and the meeting could not end.
        players.erase(std::remove_if(players.begin(), players.end(), [](const auto& p) { return !p; }), players.end());
        SetForcedThrottle(AsideForcedThrottle);
        ai_->ForceBrake();
        co_await engine::WaitForSeconds(1.0f);
        // The result is the one from before the wait. The meeting ends only if the casts found
        // nobody and no sensor added a player during that second; otherwise another pass follows.
        if (!found && ai_->detectedPlayers.empty()) {
            ReleaseForcedThrottle();
            checkMeetPlayer = false;
            co_await engine::NextFrame();
            co_return;
        }
    }
}

void ZORVEKTrafficCar::DetectOvertaking() {
    if (checkMeetPlayer) return;  // the meeting holds its own limit until it ends
    if (trafficNavigation_ && trafficNavigation_->overtaking) {
        SetForcedThrottle(kOvertakeForcing);
    } else if (simpleCar_ && simpleCar_->useForcedThrottle) {
        // Outside a meeting or an overtaking, a forced throttle set by any caller lasts no longer
        // than the next pass through here.
        ReleaseForcedThrottle();
    }
}

void ZORVEKTrafficCar::UpdateLegs() {
    if (Type != CarType::MOTORCYCLE || !simpleCar_) return;
    // Truncating to a whole number makes speeds below 1 count as standing, so 0.8 puts the leg
    // down.
    const int s = static_cast<int>(simpleCar_->speed);
    // The legs are switched only when the speed crosses zero. lastSpeed_ is stored only then, so
    // it tells whether the car was last moving or standing, not its latest speed.
    if (s <= 0 && lastSpeed_ > 0) {
        if (legOnBttom) legOnBttom->SetActive(true);
        if (legOnTop) legOnTop->SetActive(false);
        lastSpeed_ = s;
    } else if (s > 0 && lastSpeed_ <= 0) {
        if (legOnBttom) legOnBttom->SetActive(false);
        if (legOnTop) legOnTop->SetActive(true);
        lastSpeed_ = s;
    }
}

bool ZORVEKTrafficCar::IsOppositeDirection(const engine::Transform& other) const {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product just above 1, where acos gives NaN, hence the cap.
    const float d = std::min(std::abs(engine::Quaternion::Dot(transform().rotation(), other.rotation())), 1.0f);
    // The angle between two rotations is twice the arc cosine of their dot product: 0 gives 180
    // degrees, 0.7071 gives about 90. It covers the whole rotation, so pitch and roll count as
    // well as heading.
    const float angle = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * 57.29578f;
    // True for angles outside the range, whose lower end belongs to it and whose upper end does
    // not.
    return !(MinRotationTolerance <= angle && angle < MaxRotationTolerance);
}

// Sends RayCount sphere casts in a flat fan ahead of the car and stops at the first hit that
// qualifies. With no rays the answer is false.
bool ZORVEKTrafficCar::DetectPlayer() {
    const engine::Transform& origin = DimRayStartPos ? *DimRayStartPos : transform();
    const engine::Vector3 start = origin.position();
    const engine::Vector3 ahead = transform().forward();
    const engine::Vector3 side = transform().right();
    for (int i = 0; i < RayCount; ++i) {
        // Centres the fan on the forward direction: 5 rays with an offset of 0.1 get -0.2, -0.1,
        // 0, 0.1 and 0.2. The rays share one start point and differ in slope, so the gaps between
        // them widen with distance.
        const float spread = (static_cast<float>(i) - static_cast<float>(RayCount - 1) * 0.5f) * RayOffset;
        engine::Vector3 direction = ahead + side * spread;
        direction = direction.magnitude() < 1e-5f ? engine::Vector3::zero() : direction.normalized();
        // All hits along the cast are examined, so another collider on the player's layer in front
        // of the bus does not hide it.
        for (const engine::RaycastHit& hit :
             engine::Physics::SphereCastAll(start, CastRadius, direction, DetectPlayerFrontDistance, PlayerLayer)) {
            engine::Transform* t = hit.transform();
            if (t == nullptr || !t->gameObject().CompareTag(TagManager::Player)) continue;
            auto* finder = t->gameObject().GetComponent<ZORVEKPlayerFinder>();
            if (finder == nullptr) continue;
            const bool sameLane = trafficNavigation_ && finder->laneFound == trafficNavigation_->currentLane;
            // A player on another lane counts only if the sensors have already listed someone; in
            // both cases the two must also face opposite ways.
            if ((sameLane || (ai_ && !ai_->detectedPlayers.empty())) && IsOppositeDirection(*t)) return true;
        }
    }
    return false;
}

void ZORVEKTrafficCar::PlayKlaxon(const std::string& playerSoundName, float delay) {
    if (KlaxonSounds.empty()) return;
    // A newer request cancels one still waiting out its delay, so quick repeats sound once.
    StopRoutine(klaxonHandle_);
    klaxonHandle_ = StartRoutine(KlaxonRoutine(playerSoundName, delay));
}

// The name is taken by value because the routine uses it after the delay, when the caller's string
// may be gone.
engine::Routine ZORVEKTrafficCar::KlaxonRoutine(std::string playerSoundName, float delay) {
    co_await engine::WaitForSeconds(delay);
    // The index is valid only because the integer Range leaves out its upper bound.
    auto draw = [this] { return KlaxonSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(KlaxonSounds.size())))]; };
    std::shared_ptr<engine::AudioClip> clip = draw();
    // Redraws to avoid answering with the same sound as the player's horn. The number of tries is
    // limited because a car whose clips all bear that name would loop forever; it then plays the
    // matching clip.
    for (int tries = 0; tries < MAX_KLAXON_RANDOM_TRY && clip && clip->name() == playerSoundName; ++tries) clip = draw();
    if (KlaxonAudioSource && clip) KlaxonAudioSource->PlayOneShot(clip);
}

void ZORVEKTrafficCar::PlayEngineAudio() {
    if (!engineAudioSource_) return;
    // A finished fade leaves the volume at zero or below, so it has to be set again before
    // playing.
    engineAudioSource_->volume = overtakeVolume;
    engineAudioSource_->Play();
    if (simpleCar_) simpleCar_->engineAudio = true;
}

void ZORVEKTrafficCar::StopEngineAudio() {
    // The handle marks a fade in progress; a second routine would lower the volume twice per
    // frame.
    if (!engineAudioSource_ || fadeHandle_) return;
    fadeHandle_ = StartRoutine(FadeRoutine());
}

engine::Routine ZORVEKTrafficCar::FadeRoutine() {
    for (;;) {
        // The step is per frame, not per second: a volume of 1.0 takes about 20 frames to fade,
        // which is longer at a low frame rate.
        engineAudioSource_->volume -= 0.05f;
        if (engineAudioSource_->volume <= 0.0f) break;
        co_await engine::NextFrame();
    }
    engineAudioSource_->Stop();
    if (simpleCar_) simpleCar_->engineAudio = false;
    // An empty handle lets the next StopEngineAudio start a fade again.
    fadeHandle_ = {};
}

bool ZORVEKTrafficCar::isPlayingEngineAudio() const { return engineAudioSource_ && engineAudioSource_->isPlaying(); }

// Called by the clock's event and by OnEnable. A car without a head light effect ignores it
// altogether, city light included, and a bus switches the effect object alone.
void ZORVEKTrafficCar::TurnLight(bool on) {
    if (!headLightEffect) return;
    if (Type == CarType::BUS) {
        headLightEffect->SetActive(on);
        return;
    }
    TurnVehicleLight(LightType::Head, on);
    TurnVehicleLight(LightType::CityLight, on);
}

void ZORVEKTrafficCar::TurnSirenLight(bool on) {
    if (!sirenLight) return;
    TurnVehicleLight(LightType::Siren, on);
    // Looked up on first use and kept. The lamp has been switched by then, so a siren without an
    // audio source still lights up silently.
    if (!sirenAudioSource_) {
        sirenAudioSource_ = engine::Ref<engine::AudioSource>(sirenLight->gameObject().GetComponent<engine::AudioSource>());
    }
    if (!sirenAudioSource_) return;
    if (on) {
        sirenAudioSource_->Play();
    } else {
        sirenAudioSource_->Stop();
    }
}

void ZORVEKTrafficCar::TurnBrakeLight(bool on) {
    if (!brakeLight) return;
    TurnVehicleLight(LightType::Brake, on);
    brake = on;
}

void ZORVEKTrafficCar::TurnLeftSignal(bool on) {
    // A blink still running would toggle the lamp alongside the new one.
    StopRoutine(leftBlink_);
    blinking = on;
    if (on) {
        leftBlink_ = StartRoutine(BlinkRoutine(LightType::LeftSignal));
    } else {
        // A stopped routine never reaches its own final switch-off, so the lamp could be left lit
        // without this.
        TurnVehicleLight(LightType::LeftSignal, false);
    }
}

void ZORVEKTrafficCar::TurnRightSignal(bool on) {
    StopRoutine(rightBlink_);
    // The flag serves both sides, so switching this side off also ends a left blink the next time
    // it wakes.
    blinking = on;
    if (on) {
        rightBlink_ = StartRoutine(BlinkRoutine(LightType::RightSignal));
    } else {
        TurnVehicleLight(LightType::RightSignal, false);
    }
}

engine::Routine ZORVEKTrafficCar::BlinkRoutine(LightType type) {
    // Starting lit makes the lamp respond at once instead of after the first interval.
    bool lit = true;
    while (blinking) {
        TurnVehicleLight(type, lit);
        lit = !lit;
        co_await engine::WaitForSeconds(kBlinkSeconds);
    }
    // Reached when the other side's call clears the shared flag; it leaves the lamp dark whichever
    // phase it was in.
    TurnVehicleLight(type, false);
}

void ZORVEKTrafficCar::TurnVehicleLight(LightType type, bool on) {
    const engine::Color dark = engine::Color::black();
    switch (type) {
        // Off means the colour stored by the city light, not black, so the tail lamp keeps glowing
        // at night after the brake is let go.
        case LightType::Brake: SetEmissionColor(brakeLight.get(), on ? brakeOn : prevBrakeColor, 0); break;
        case LightType::Head:
            SetEmissionColor(headLight.get(), on ? brakeOn : dark, 0);
            if (headLightEffect) headLightEffect->SetActive(on);
            break;
        case LightType::LeftSignal: SetEmissionColor(leftSignal.get(), on ? signalOn : dark, 0); break;
        case LightType::RightSignal: SetEmissionColor(rightSignal.get(), on ? signalOn : dark, 0); break;
        case LightType::Siren: SetEmissionColor(sirenLight.get(), on ? brakeOn : dark, 0); break;
        case LightType::CityLight:
            prevBrakeColor = on ? cityOn : dark;
            // A lit brake lamp is not repainted. If the hour changes while the car brakes, the new
            // colour waits in prevBrakeColor and appears when the brake goes off.
            if (!GetLightStatus(LightType::Brake)) SetEmissionColor(brakeLight.get(), prevBrakeColor, 0);
            // Leaves before the flare step, so the city light switches no flare object.
            return;
    }
    const auto index = static_cast<std::size_t>(type);
    // Flares are found by the numeric value of the light type; a type past the end of the list or
    // with an empty slot has none.
    if (index < flares.size() && flares[index]) flares[index]->SetActive(on);
}

// Reads the state back from the lamp's emission colour rather than from a flag, so it reflects
// what was last painted. Without a brake lamp the answer is false for all types.
bool ZORVEKTrafficCar::GetLightStatus(LightType type) const {
    if (!brakeLight) return false;
    switch (type) {
        case LightType::Head: return ColorDistance(EmissionOf(headLight.get()), brakeOn) < 1e-10f;
        case LightType::LeftSignal: return ColorDistance(EmissionOf(leftSignal.get()), signalOn) < 1e-10f;
        case LightType::RightSignal: return ColorDistance(EmissionOf(rightSignal.get()), signalOn) < 1e-10f;
        case LightType::CityLight: return ColorDistance(EmissionOf(brakeLight.get()), cityOn) < 1e-10f;
        case LightType::Brake:
        case LightType::Siren: return ColorDistance(EmissionOf(brakeLight.get()), brakeOn) < 1e-10f;
    }
    return false;
}

void ZORVEKTrafficCar::SetEmissionColor(engine::Renderer* renderer, engine::Color color, int index) {
    if (renderer == nullptr) return;
    const auto& materials = renderer->materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // A negative index paints all materials, and one past the end paints none. Empty material
        // slots are skipped.
        if ((index < 0 || static_cast<int>(i) == index) && materials[i]) materials[i]->SetColor(kEmission, color);
    }
}

// Selects materials by index in the same way as SetEmissionColor, so the slot given the keyword is
// the one painted later.
void ZORVEKTrafficCar::EnableMaterial(engine::Renderer* renderer, const char* keyword, int index) {
    if (renderer == nullptr) return;
    const auto& materials = renderer->materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if ((index < 0 || static_cast<int>(i) == index) && materials[i]) materials[i]->EnableKeyword(keyword);
    }
}
