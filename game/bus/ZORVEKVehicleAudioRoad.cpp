// The road, body and driver-cue half of the bus's sound model.
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/garage/PlayerAudio.hpp"

using engine::Mathf;
using engine::Random;

// ---- tyres, bumps, drag and wind ----

void ZORVEKVehicleAudio::UpdateTyres(float dt) {
    const engine::VehicleController* vehicle = m_vehicle.get();
    // Without a vehicle an empty wheel list goes through the same path, so both smoothed values
    // still ease towards zero instead of holding their last level.
    ProcessTyres(vehicle ? vehicle->wheelData() : std::vector<engine::WheelData>{}, dt);
}

// Splits the wheels between two loops: those on Hard ground or with no ground material feed the
// skid sum, and grounded wheels on anything else feed the rumble sum. Both totals are smoothed in
// members from call to call before they set a loop's volume and pitch.
void ZORVEKVehicleAudio::ProcessTyres(const std::vector<engine::WheelData>& wheelData, float dt) {
    float skid = 0.0f;
    float sum = 0.0f;
    int n = 0;
    for (const engine::WheelData& wheel : wheelData) {
        // The grounded flag is not consulted in this branch, so a wheel without a ground material
        // is judged by its slip alone.
        if (!wheel.groundMaterial || *wheel.groundMaterial == engine::SurfaceType::Hard) {
            // The ratios are added, not averaged: two wheels at 0.5 give a target of 1.0, and more
            // slipping wheels can push it above 1.
            skid += Mathf::InverseLerp(wheels.skidMinSlip, wheels.skidMaxSlip, wheel.combinedTireSlip);
        } else if (wheel.grounded) {
            ++n;
            sum += std::fabs(wheel.velocity) + std::fabs(wheel.tireSlip.y);
        }
    }
    // Moves a fraction of the remaining gap on each call: with a rate of 5 and dt of 0.02, a tenth
    // of it. The ratio therefore glides to its target instead of jumping.
    m_skidRatio = Mathf::Lerp(m_skidRatio, skid, skidRatioChangeRate * dt);
    ProcessContinuousAudio(wheels.skidAudioSource.get(), m_skidRatio, wheels.skidMinPitch, wheels.skidMaxPitch, 0.0f,
                           wheels.skidMaxVolume);
    // Below two wheels the sum is used as it stands, which avoids dividing by zero when no wheel
    // counted. Two wheels adding 6 and 10 give 8.
    const float rumble = n < 2 ? sum : sum / static_cast<float>(n);
    m_offroadSpeed = Mathf::Lerp(m_offroadSpeed, rumble, offroadSpeedChangeRate * dt);
    ProcessSpeedBasedAudio(wheels.offroadAudioSource.get(), m_offroadSpeed, offroadCutoutSpeed, wheels.offroadMinSpeed,
                           wheels.offroadMaxSpeed, 0.0f, wheels.offroadMinPitch, wheels.offroadMaxPitch,
                           wheels.offroadMinVolume, wheels.offroadMaxVolume);
}

// Detects bumps as a sudden rise in suspension force since the previous call, and keeps one
// WheelAudioData per wheel for that comparison.
void ZORVEKVehicleAudio::UpdateWheelBumps() {
    const engine::VehicleController* vehicle = m_vehicle.get();
    if (!vehicle) return;
    const std::vector<engine::WheelData>& data = vehicle->wheelData();
    // A change in the number of wheels discards all remembered forces and times, because the old
    // entries would no longer belong to the same wheels.
    if (data.size() != m_audioData.size()) m_audioData.assign(data.size(), WheelAudioData{});
    if (!wheels.bumpAudioClip) return;
    const float now = engine::Time::fixedTime();
    for (std::size_t i = 0; i < data.size(); ++i) {
        WheelAudioData& audio = m_audioData[i];
        const float d = data[i].suspensionForce - audio.lastDownforce;
        // Stored whether or not a bump sounds, so d is the rise since the last call and a slow
        // build-up of load does not accumulate into a bump.
        audio.lastDownforce = data[i].suspensionForce;
        // Only a rise counts, since a falling force makes d negative. The gap is kept per wheel:
        // with physics steps of 0.02 s, a wheel that just sounded is skipped one step later and
        // may sound again after two.
        if (d > wheels.bumpMinForceDelta && now - audio.lastWheelBumpTime > 0.03f) {
            // With force deltas from 2000 to 10000, a rise of 4000 gives r = 0.25, so the volume
            // lies a quarter of the way up its range.
            const float r = Mathf::InverseLerp(wheels.bumpMinForceDelta, wheels.bumpMaxForceDelta, d);
            const float volume = Mathf::Lerp(wheels.bumpMinVolume, wheels.bumpMaxVolume, r);
            PlayOneTime(wheels.bumpAudioClip, data[i].position, volume, 1.0f);
            audio.lastWheelBumpTime = now;
        }
    }
}

void ZORVEKVehicleAudio::UpdateDrag() {
    const engine::VehicleController* vehicle = m_vehicle.get();
    const float v = vehicle ? vehicle->localDragVelocity().magnitude() : 0.0f;
    const bool hard = vehicle && vehicle->isHardDrag();
    // Both loops are processed on each call and the one that does not match the surface gets speed
    // 0, so moving from hard to soft ground hands over between them.
    ProcessSpeedBasedAudio(drags.hardDragAudioSource.get(), hard ? v : 0.0f, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0.0f, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);
    ProcessSpeedBasedAudio(drags.softDragAudioSource.get(), hard ? 0.0f : v, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0.0f, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);
    // Passing this test means hard is true, which in turn means vehicle is not null; the code
    // below dereferences it on that ground.
    if (!drags.scratchAudioClip || v <= drags.scratchMinSpeed || !hard) return;
    const float now = engine::Time::time();
    // The chance applies per call, not per second: with a threshold of 0.02, about one call in
    // fifty passes, and the minimum interval thins these out further.
    const float draw = Random::Range(0.0f, 1.0f);
    if (draw < drags.scratchRandomThreshold && now - m_lastScratchTime > drags.scratchMinInterval) {
        const engine::Vector3 point = transform().TransformPoint(vehicle->localDragPosition());
        const float volume = Random::Range(drags.scratchMinVolume, drags.scratchMaxVolume);
        const float pitch = Random::Range(drags.scratchMinPitch, drags.scratchMaxPitch);
        PlayOneTime(drags.scratchAudioClip, point, volume, pitch);
        // Stamped only when a scratch is played, so failed draws do not prolong the wait.
        m_lastScratchTime = now;
    }
}

void ZORVEKVehicleAudio::UpdateWind() {
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    // The magnitude ignores direction, so reversing or falling makes as much wind as driving
    // forwards. A missing rigidbody counts as standing still.
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    ProcessContinuousAudio(wind.windAudioSource.get(), Mathf::InverseLerp(wind.minSpeed, wind.maxSpeed, speed),
                           wind.minPitch, wind.maxPitch, 0.0f, wind.maxVolume);
}

void ZORVEKVehicleAudio::DoImpactAudio() {
    if (!impacts.hardImpactAudioClip && !impacts.softImpactAudioClip) return;
    const engine::VehicleController* vehicle = m_vehicle.get();
    if (vehicle) PlayImpact(vehicle->localImpactVelocity().magnitude(), vehicle->isHardImpact());
}

void ZORVEKVehicleAudio::PlayImpact(float v, bool hard) {
    // An impact exactly at minSpeed is silent, and the negated comparison also rejects a NaN
    // speed.
    if (!(v > impacts.minSpeed)) return;
    const float r = Mathf::InverseLerp(impacts.minSpeed, impacts.maxSpeed, v);
    // Without a soft clip the hard one serves both kinds of impact. With only a soft clip, a hard
    // impact selects null and ends at the check below.
    const Clip& clip = impacts.softImpactAudioClip
                           ? (hard ? impacts.hardImpactAudioClip : impacts.softImpactAudioClip)
                           : impacts.hardImpactAudioClip;
    if (!clip) return;
    // The random part is added after the interpolation and can leave the configured range: limits
    // 0.2 and 1.0 at r = 0.5 give 0.6, and a spread of 0.3 makes that 0.3 to 0.9.
    const float volume = Mathf::Lerp(impacts.minVolume, impacts.maxVolume, r) +
                         Random::Range(-impacts.randomVolume, impacts.randomVolume);
    const float pitch =
        Mathf::Lerp(impacts.minPitch, impacts.maxPitch, r) + Random::Range(-impacts.randomPitch, impacts.randomPitch);
    PlayOneTime(clip, ImpactPoint(), volume, pitch);
}

// ---- reverse beeper and horns ----

void ZORVEKVehicleAudio::UpdateReverseBeeper() {
    const bool reversing = ThrottleInput() < 0.0f;
    // Acts only when the direction changes, so volume and pitch are drawn once per spell of
    // reversing.
    if (reversing == m_prevReverse) return;
    engine::AudioSource* source = reverseSignal.reverseSignalAudioSource.get();
    if (!reversing) {
        StopAudio(source);
    } else if (source && !source->isPlaying()) {
        const float volume = Random::Range(reverseSignal.minVolume, reverseSignal.maxVolume);
        const float pitch = Random::Range(reverseSignal.minPitch, reverseSignal.maxPitch);
        PlayOneTimeAudioSource(source, ImpactPoint(), volume, pitch);
    }
    m_prevReverse = reversing;
}

void ZORVEKVehicleAudio::UpdateHornKeys() {
    // The position in this list is the horn index: F12 sounds the standard horn 0, and F1 to F3
    // sound the custom horns 1 to 3.
    constexpr engine::KeyCode kKeys[] = {engine::KeyCode::F12, engine::KeyCode::F1, engine::KeyCode::F2,
                                         engine::KeyCode::F3};
    for (int i = 0; i < 4; ++i) {
        if (engine::Input::GetKeyDown(kKeys[i])) DoKlaxonAudio(i);
    }
}

// Index 0 is the standard horn and custom horns count from 1, so index 2 plays
// customKlaxonAudio[1]. An index without a list entry plays nothing.
void ZORVEKVehicleAudio::DoKlaxonAudio(int index) {
    if (index == 0) {
        DoKlaxonAudio(klaxon.standardKlaxonAudio);
    } else if (index >= 1 && index <= 3 && static_cast<std::size_t>(index - 1) < klaxon.customKlaxonAudio.size()) {
        DoKlaxonAudio(klaxon.customKlaxonAudio[static_cast<std::size_t>(index - 1)]);
    }
    // The callback receives the index even when no clip was found or the press stopped a sounding
    // horn.
    if (OnKlaxonAudioIndex) OnKlaxonAudioIndex(index);
}

void ZORVEKVehicleAudio::DoKlaxonAudio(const Clip& clip) {
    if (!clip) return;
    engine::AudioSource* source = klaxon.klaxonAudioSource.get();
    if (!source) return;
    // A second press of the same horn stops it and sends no event; a different clip takes over the
    // source instead.
    if (source->clip() == clip && source->isPlaying()) {
        source->Stop();
        return;
    }
    source->SetClip(clip);
    const float volume = Random::Range(klaxon.minVolume, klaxon.maxVolume);
    const float pitch = Random::Range(klaxon.minPitch, klaxon.maxPitch);
    PlayOneTimeAudioSource(source, ImpactPoint(), volume, pitch);
    const ZORVEKVehicleStandardInput* input = m_vehicleInput.get();
    // Only a bus under player control announces its horn; without an input component no event is
    // sent.
    if (input && input->IsControllable) {
        EventManager::TriggerEvent(GameplayEvent::PlayTelolet(source->clip().get()));
    }
}

void ZORVEKVehicleAudio::SetupCustomHorns() {
    klaxon.customKlaxonAudio.clear();
    GameController* controller = GameController::Instance();
    if (!controller || !controller->database) return;
    const std::size_t count = controller->database->defaultHorns.size();
    PlayerAudio& horns = controller->GetPlayerAudio();
    // Entry i becomes horn index i + 1. Clips are stored unchecked, which keeps the positions
    // aligned, and a null one is skipped later by DoKlaxonAudio.
    for (std::size_t i = 0; i < count; ++i) klaxon.customKlaxonAudio.push_back(horns.GetAudioClip(static_cast<int>(i)));
}

// ---- the driver's cues ----

void ZORVEKVehicleAudio::DoSignalsAudio(bool on) {
    engine::AudioSource* source = turnSignal.turnSignalAudioSource.get();
    // The lit and dark halves of a blink have separate clips, and a missing clip silences only its
    // own half.
    const Clip& clip = on ? turnSignal.signalTikClip : turnSignal.signalTokClip;
    if (source && clip) source->PlayOneShot(clip, turnSignal.volume);
}

void ZORVEKVehicleAudio::DoAirBrakeAudio() {
    const float volume = Random::Range(airBrake.minVolume, airBrake.maxVolume);
    const float pitch = Random::Range(airBrake.minPitch, airBrake.maxPitch);
    PlayOneTime(airBrake.brakeAudioClip, ImpactPoint(), volume, pitch);
}

// Takes its loudness from the engine's maxVolume, so changing that setting changes the gear sound
// as well.
void ZORVEKVehicleAudio::DoGearChangeAudio() { PlayOneTime(gearChangeClip, ImpactPoint(), engine.maxVolume, 1.0f); }

void ZORVEKVehicleAudio::DoDimmerAudio() { PlayOneTime(dimmer.dimmerClip, ImpactPoint(), dimmer.dimmerVolume, 1.0f); }

void ZORVEKVehicleAudio::DoHandbrakeAudio() {
    if (handbrake.handbrakeClip) PlayOneTime(handbrake.handbrakeClip, ImpactPoint(), handbrake.volume, 1.0f);
}

void ZORVEKVehicleAudio::DoDoorAudio(bool /*open*/) {
    if (door.doorClip) PlayOneTime(door.doorClip, ImpactPoint(), door.volume, 1.0f);
}
