#include "game/bus/ZORVEKVehicleAudio.hpp"

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/tween/AudioTweens.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

using engine::Mathf;

namespace {
constexpr float kRadPerSecToRpm = 57.29578f / 6.0f;
}  // namespace

// ---- lifecycle ----

void ZORVEKVehicleAudio::Awake() {
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &ZORVEKVehicleAudio::OnVehicleCameraChanged);
    m_listening = true;
    engineIdleVol = engine.idleVolume;
    engineMaxVol = engine.maxVolume;
    engineThrottleVolBoost = engine.throttleVolumeBoost;
    engineVolChangeRateUp = engine.volumeChangeRateUp;
    engineVolChangeRateDown = engine.volumeChangeRateDown;
    signalVol = turnSignal.volume;
    dimmerVol = dimmer.dimmerVolume;
    SetupCustomHorns();
}

void ZORVEKVehicleAudio::OnEnable() {
    m_vehicle = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    m_machine = engine::Ref<MachineController>(GetComponent<MachineController>());
    m_vehicleInput = engine::Ref<ZORVEKVehicleStandardInput>(GetComponent<ZORVEKVehicleStandardInput>());
    if (engine::VehicleController* vehicle = m_vehicle.get()) {
        vehicle->processContacts = true;
        // The controller keeps its callbacks, so the impact sound is added once per controller: added on
        // every enable it would sound twice as loud after the bus was disabled and enabled again.
        if (m_impactRegisteredOn != vehicle) {
            m_impactRegisteredOn = vehicle;
            engine::Ref<ZORVEKVehicleAudio> self(this);
            vehicle->onImpact.push_back([self] {
                ZORVEKVehicleAudio* audio = self.get();
                if (audio && audio->isActiveAndEnabled()) audio->DoImpactAudio();
            });
        }
    }
    if (engine.gears <= 1) engine.gears = 2;
    m_engineRpmDamp = engine.gearUpRpmRate;
    m_wheelsRpm = 0.0f;
}

void ZORVEKVehicleAudio::OnDisable() { StopAudio(engine.audioSource.get()); }

void ZORVEKVehicleAudio::OnDestroy() {
    if (m_listening) {
        EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this,
                                                                          &ZORVEKVehicleAudio::OnVehicleCameraChanged);
        m_listening = false;
    }
}

void ZORVEKVehicleAudio::Update() {
    const float dt = engine::Time::deltaTime();
    engine::AudioSource* engineSource = engine.audioSource.get();
    if (engineSource && engineSource->enabled()) UpdateEngine(dt);
    engine::AudioSource* transmission = engineExtras.transmissionAudioSource.get();
    if (transmission && transmission->enabled()) UpdateTurboAndTransmission(dt);
    UpdateDrag();
    UpdateWind();
    UpdateTyres(dt);
    engine::AudioSource* beeper = reverseSignal.reverseSignalAudioSource.get();
    if (beeper && beeper->enabled()) UpdateReverseBeeper();
    UpdateHornKeys();
    m_lastGear = m_gear;
    m_lastThrottleInput = ThrottleInput();
}

void ZORVEKVehicleAudio::FixedUpdate() { UpdateWheelBumps(); }

void ZORVEKVehicleAudio::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& e) {
    if (e.mode == VehicleCameraMode::DriverView) {
        engine.idleVolume = engine.idleDriverVolume;
        engine.maxVolume = engine.maxDriverVolume;
        engine.throttleVolumeBoost = engine.throttleDriverVolumeBoost;
        engine.volumeChangeRateUp = engine.driverVolumeChangeRateUp;
        engine.volumeChangeRateDown = engine.driverVolumeChangeRateDown;
        turnSignal.volume = turnSignal.driverVolume;
        dimmer.dimmerVolume = dimmer.driverDimmerVolume;
        return;
    }
    engine.idleVolume = engineIdleVol;
    engine.maxVolume = engineMaxVol;
    engine.throttleVolumeBoost = engineThrottleVolBoost;
    engine.volumeChangeRateUp = engineVolChangeRateUp;
    engine.volumeChangeRateDown = engineVolChangeRateDown;
    turnSignal.volume = signalVol;
    dimmer.dimmerVolume = dimmerVol;
}

float ZORVEKVehicleAudio::ThrottleInput() const {
    const engine::VehicleController* vehicle = m_vehicle.get();
    return vehicle ? vehicle->throttleInput : 0.0f;
}

bool ZORVEKVehicleAudio::EngineOff() const {
    const MachineController* machine = m_machine.get();
    return !machine || machine->engineState() == static_cast<VehicleState*>(VehicleState::ENGINE_OFF);
}

engine::Vector3 ZORVEKVehicleAudio::ImpactPoint() const {
    const engine::VehicleController* vehicle = m_vehicle.get();
    const engine::Vector3 local = vehicle ? vehicle->localImpactPosition() : engine::Vector3{};
    return transform().TransformPoint(local);
}

// ---- engine, turbo and transmission ----

void ZORVEKVehicleAudio::UpdateEngine(float dt) {
    if (EngineOff()) return;
    engine::AudioSource* source = engine.audioSource.get();
    const engine::VehicleController* vehicle = m_vehicle.get();
    float sum = 0.0f;
    int driven = 0;
    // Which wheels are driven is the vehicle's make-up; their spin is known once the wheels have run a
    // physics step (a bus frozen since it spawned idles with its wheels at rest).
    if (vehicle) {
        const std::vector<engine::WheelData>& data = vehicle->wheelData();
        for (std::size_t i = 0; i < vehicle->wheels.size(); ++i) {
            if (!vehicle->wheels[i].drive) continue;
            sum += i < data.size() ? data[i].angularVelocity : 0.0f;
            ++driven;
        }
    }
    if (driven == 0) {
        StopAudio(source);
        return;
    }
    SimulateEngine(sum / static_cast<float>(driven), ThrottleInput(), dt);
}

void ZORVEKVehicleAudio::SimulateEngine(float drivenWheelsRadPerSec, float throttle, float dt) {
    engine::AudioSource* source = engine.audioSource.get();
    const float target = drivenWheelsRadPerSec * kRadPerSecToRpm;
    const float maxStep = wheelsRpmChangeRateLimit * dt;
    m_wheelsRpm += Mathf::Clamp(target - m_wheelsRpm, -maxStep, maxStep);

    const float e = m_wheelsRpm * engine.wheelsToEngineRatio;
    float rpm = 0.0f;
    if (std::fabs(m_wheelsRpm) < 1.0f) {
        m_gear = 0;
        rpm = std::fabs(e) + engine.idleRpm;
    } else if (e < 0.0f) {
        m_gear = -1;
        rpm = std::fabs(e) + engine.idleRpm;
    } else if (e < engine.gearUpRpm - engine.idleRpm) {
        m_gear = 1;
        rpm = e + engine.idleRpm;
    } else {
        const float s = engine.gearUpRpm - engine.gearDownRpm;
        const float x = e - (engine.gearUpRpm - engine.idleRpm);
        const float f = s != 0.0f ? x / s : 0.0f;
        m_gear = static_cast<int>(f) + 2;
        if (m_gear > engine.gears) {
            m_gear = engine.gears;
            rpm = engine.gearDownRpm + x - s * static_cast<float>(engine.gears - 2);
        } else {
            rpm = engine.gearDownRpm + Mathf::Clamp(x - s * std::floor(f), 0.0f, s);
        }
    }
    if (m_gear != m_lastGear) m_engineRpmDamp = m_gear > m_lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;

    m_engineRpm = Mathf::Lerp(m_engineRpm, Mathf::Clamp(rpm, 10.0f, engine.maxRpm), m_engineRpmDamp * dt);
    m_engineThrottleRpm = Mathf::Lerp(m_engineThrottleRpm, throttle * engine.throttleRpmBoost, m_engineRpmDamp * dt);
    const float ratio = Mathf::InverseLerp(engine.idleRpm, engine.maxRpm, m_engineRpm + m_engineThrottleRpm);
    ProcessContinuousAudioPitch(source, ratio, engine.idlePitch, engine.maxPitch);
    ProcessVolume(source,
                  Mathf::Lerp(engine.idleVolume, engine.maxVolume, ratio) +
                      std::fabs(throttle) * engine.throttleVolumeBoost,
                  engine.volumeChangeRateUp, engine.volumeChangeRateDown, dt);
}

void ZORVEKVehicleAudio::UpdateTurboAndTransmission(float dt) {
    if (EngineOff()) return;
    const EngineExtras& x = engineExtras;
    float t = Mathf::InverseLerp(x.turboMinRpm, x.turboMaxRpm, m_engineRpm);
    if (x.turboRequiresThrottle) t *= Mathf::Clamp01(ThrottleInput());
    m_turboRatio = Mathf::Lerp(m_turboRatio, t, turboRatioChangeRate * dt);
    ProcessContinuousAudio(x.turboAudioSource.get(), m_turboRatio, x.turboMinPitch, x.turboMaxPitch, 0.0f,
                           x.turboMaxVolume);
    UpdateTurboDump(dt);
    engine::AudioSource* transmission = x.transmissionAudioSource.get();
    if (transmission && transmission->enabled()) {
        const float ratio = std::fabs(m_wheelsRpm * engine.wheelsToEngineRatio) /
                            (engine.maxRpm * static_cast<float>(engine.gears) * x.transmissionMaxRatio);
        ProcessContinuousAudio(transmission, ratio, x.transmissionMinPitch, x.transmissionMaxPitch,
                               x.transmissionMinVolume, x.transmissionMaxVolume);
    }
}

void ZORVEKVehicleAudio::UpdateTurboDump(float dt) {
    const EngineExtras& x = engineExtras;
    const float now = engine::Time::time();
    if (!x.turboDumpClip || now - m_lastTurboDumpTime <= x.turboDumpMinInterval || m_engineRpm <= x.turboDumpMinRpm) {
        return;
    }
    const float throttle = ThrottleInput();
    const bool upshift = m_lastGear > 0 && m_gear > 0 && m_gear > m_lastGear;
    const bool released = throttle < 0.5f && dt > 0.0f && (throttle - m_lastThrottleInput) / dt < -20.0f;
    const float pressed = m_lastThrottlePressedTime;
    if (throttle < 0.2f) m_lastThrottlePressedTime = now;
    if ((upshift || released) && now - pressed > x.turboDumpMinThrottleTime) {
        const engine::AudioSource* turbo = x.turboAudioSource.get();
        PlayOneTime(x.turboDumpClip, turbo ? turbo->transform().position() : transform().position(),
                    x.turboDumpVolume, 1.0f);
        m_lastTurboDumpTime = now;
    }
}

// ---- engine start and stop ----

void ZORVEKVehicleAudio::DoEngineStartAudio() { StartRoutine(ProcessEngineStart()); }

// Without a one-shot template there is no start clip and no early start: the loops come on at the end
// of the machine's start sequence (TurnEngineSound).
engine::Routine ZORVEKVehicleAudio::ProcessEngineStart() {
    engine::AudioSource* templ = audioClipTemplate.get();
    if (!engine.audioSource.get() || !templ) co_return;
    engine::GameObject* copy = engine::Instantiate(templ->gameObject(), templ->transform().parent(), true);
    copy->SetActive(true);
    copy->transform().SetPosition(ImpactPoint());
    copy->transform().SetRotation(engine::Quaternion::identity());
    if (auto* source = copy->GetComponent<engine::AudioSource>()) {
        source->SetClip(engine.startAudioClip);
        source->volume = engine.maxVolume * 2.0f;
        source->pitch = 1.0f;
        source->Play();
    }
    const engine::Ref<engine::GameObject> startObject(copy);
    co_await engine::WaitForSeconds(0.6f);
    if (engine::GameObject* done = startObject.get()) engine::Destroy(done, 0.6f);
    if (engine::AudioSource* transmission = engineExtras.transmissionAudioSource.get()) transmission->SetEnabled(true);
    if (engine::AudioSource* source = engine.audioSource.get()) source->SetEnabled(true);
}

void ZORVEKVehicleAudio::DoEngineStopAudio(float time) {
    if (engine.stopAudioClip) {
        // The stop clip ends the running sound: the loops stop with it rather than sounding on
        // at their last pitch while nothing drives them any more.
        PlayOneTime(engine.stopAudioClip, ImpactPoint(), engine.idleVolume * 0.5f, engine.idlePitch);
        StopAudio(engineExtras.turboAudioSource.get());
        TurnEngineSound(false);
        return;
    }
    for (engine::AudioSource* source :
         {engineExtras.transmissionAudioSource.get(), engineExtras.turboAudioSource.get()}) {
        if (!source) continue;
        engine::DOPitch(*source, 0.0f, time);
        engine::DOFade(*source, 0.0f, time);
    }
    if (engine::AudioSource* source = engine.audioSource.get()) {
        engine::DOPitch(*source, 0.0f, time);
        engine::Ref<ZORVEKVehicleAudio> self(this);
        engine::DOFade(*source, 0.0f, time)->OnComplete([self] {
            if (ZORVEKVehicleAudio* audio = self.get()) audio->TurnEngineSound(false);
        });
    }
}

void ZORVEKVehicleAudio::TurnEngineSound(bool on) {
    engine::AudioSource* source = engine.audioSource.get();
    if (!source) return;
    engine::AudioSource* transmission = engineExtras.transmissionAudioSource.get();
    if (!on) {
        StopAudio(source);
        StopAudio(transmission);
    }
    if (engine::AudioSource* beeper = reverseSignal.reverseSignalAudioSource.get()) beeper->SetEnabled(on);
    source->SetEnabled(on);
    if (transmission) transmission->SetEnabled(on);
}

bool ZORVEKVehicleAudio::engineSoundOn() const {
    const engine::AudioSource* source = engine.audioSource.get();
    return source && source->enabled();
}

// ---- playback operations ----

void ZORVEKVehicleAudio::StopAudio(engine::AudioSource* source) {
    if (source) source->Stop();
}

void ZORVEKVehicleAudio::PlayOneTime(const Clip& clip, engine::Vector3 position, float volume, float pitch) {
    if (volume < 0.01f || pitch < 0.01f || !clip) return;
    engine::GameObject* object = nullptr;
    if (engine::AudioSource* templ = audioClipTemplate.get()) {
        object = engine::Instantiate(templ->gameObject(), templ->transform().parent(), true);
        object->SetActive(true);
        object->transform().SetPosition(position);
        object->transform().SetRotation(engine::Quaternion::identity());
    } else {
        object = engine::GameObject::Create("One shot audio", &transform());
        object->transform().SetPosition(position);
    }
    auto* source = object->GetComponent<engine::AudioSource>();
    if (!source) {
        source = object->AddComponent<engine::AudioSource>();
        source->spatialBlend = 1.0f;
    }
    source->SetClip(clip);
    source->volume = volume;
    source->pitch = pitch;
    source->dopplerLevel = 0.0f;
    source->Play();
    engine::Destroy(object, clip->length() / pitch);
}

void ZORVEKVehicleAudio::PlayOneTimeAudioSource(engine::AudioSource* source, engine::Vector3 /*position*/,
                                                float volume, float pitch) {
    if (volume < 0.01f || pitch < 0.01f || !source) return;
    source->volume = volume;
    source->pitch = pitch;
    source->dopplerLevel = 0.0f;
    source->Play();
}

void ZORVEKVehicleAudio::ProcessContinuousAudio(engine::AudioSource* source, float ratio, float minPitch,
                                                float maxPitch, float minVolume, float maxVolume) {
    if (!source || !source->enabled()) return;
    const float r = Mathf::Clamp01(ratio);
    source->pitch = Mathf::Lerp(minPitch, maxPitch, r);
    source->volume = Mathf::Lerp(minVolume, maxVolume, r);
    if (!source->isPlaying()) source->Play();
    source->loop = true;
}

void ZORVEKVehicleAudio::ProcessContinuousAudioPitch(engine::AudioSource* source, float ratio, float minPitch,
                                                     float maxPitch) {
    if (!source) return;
    source->pitch = Mathf::Lerp(minPitch, maxPitch, Mathf::Clamp01(ratio));
    if (!source->isPlaying()) source->Play();
    source->loop = true;
}

void ZORVEKVehicleAudio::ProcessVolume(engine::AudioSource* source, float volume, float changeRateUp,
                                       float changeRateDown, float dt) {
    if (!source) return;
    const float v = source->volume;
    const float k = dt * (v < volume ? changeRateUp : changeRateDown);
    source->volume = Mathf::Lerp(v, volume, k);
}

void ZORVEKVehicleAudio::ProcessSpeedBasedAudio(engine::AudioSource* source, float speed, float cutoutSpeed,
                                                float minSpeed, float maxSpeed, float cutoutPitch, float minPitch,
                                                float maxPitch, float minVolume, float maxVolume) {
    if (!source || !source->enabled()) return;
    if (speed < cutoutSpeed) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    if (speed < minSpeed) {
        const float r = Mathf::InverseLerp(cutoutSpeed, minSpeed, speed);
        source->pitch = Mathf::Lerp(cutoutPitch, minPitch, r);
        source->volume = Mathf::Lerp(0.0f, minVolume, r);
    } else {
        const float r = Mathf::InverseLerp(minSpeed, maxSpeed, speed);
        source->pitch = Mathf::Lerp(minPitch, maxPitch, r);
        source->volume = Mathf::Lerp(minVolume, maxVolume, r);
    }
    if (!source->isPlaying()) source->Play();
    source->loop = true;
}
