/*
 * Builds a bus's sound objects and fills the sound model's fields with them. Build puts a holder
 * object under the bus and leans on two helpers: Clip loads a sound by its name, and Source makes
 * a child object with an audio source on it. Some sounds get a source of their own, while others
 * are handed over as bare clips for the model to play.
 */
#include "content/templates/BusAudio.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"

namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::AudioClip::Load(std::string("Sounds/") + name);
}

// A null clip leaves the source without one, for sources whose sound is supplied separately. With
// spatial blend 0 the position does not change what is heard; it just places the object on the
// bus.
engine::Ref<engine::AudioSource> Source(engine::GameObject& root, const char* name, const char* clip,
                                        engine::Vector3 local, bool enabled = true) {
    engine::GameObject* object = engine::GameObject::Create(name, &root.transform());
    object->transform().SetLocalPosition(local);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->spatialBlend = 0.0f;
    source->dopplerLevel = 0.0f;
    if (clip) source->SetClip(Clip(clip));
    source->SetEnabled(enabled);
    return engine::Ref<engine::AudioSource>(source);
}

}  // namespace

void BusAudio::Build(engine::GameObject& root, ZORVEKVehicleAudio& audio) {
    engine::GameObject* holder = engine::GameObject::Create("Sounds", &root.transform());
    constexpr engine::Vector3 kEngineBay{0.0f, 1.0f, -4.5f};
    constexpr engine::Vector3 kCab{-0.8f, 2.0f, 5.0f};

    audio.audioClipTemplate = Source(*holder, "OneShotTemplate", nullptr, {});
    // Keeps the template itself silent, since a source on an inactive object does not play.
    audio.audioClipTemplate->gameObject().SetActive(false);

    audio.engine.audioSource = Source(*holder, "EngineSound", "engine_loop", kEngineBay, false);
    audio.engine.startAudioClip = Clip("engine_start");
    audio.engine.stopAudioClip = Clip("engine_stop");
    audio.engineExtras.turboAudioSource = Source(*holder, "TurboSound", "turbo", kEngineBay);
    audio.engineExtras.turboDumpClip = Clip("air_brake");
    audio.engineExtras.transmissionAudioSource = Source(*holder, "TransmissionSound", "transmission", {}, false);

    audio.wheels.skidAudioSource = Source(*holder, "SkidSound", "skid", {});
    audio.wheels.offroadAudioSource = Source(*holder, "OffroadSound", "offroad", {});
    audio.wheels.bumpAudioClip = Clip("bump");
    audio.impacts.hardImpactAudioClip = Clip("impact_hard");
    audio.impacts.softImpactAudioClip = Clip("impact_soft");
    audio.drags.hardDragAudioSource = Source(*holder, "HardDragSound", "drag_hard", {});
    audio.drags.softDragAudioSource = Source(*holder, "SoftDragSound", "drag_soft", {});
    audio.drags.scratchAudioClip = Clip("scratch");
    audio.wind.windAudioSource = Source(*holder, "WindSound", "wind", {0.0f, 2.5f, 5.0f});

    audio.gearChangeClip = Clip("gear_change");
    audio.airBrake.brakeAudioClip = Clip("air_brake");
    // Has no clip of its own: the tick and the tock are handed to the model separately, in the
    // next two lines.
    audio.turnSignal.turnSignalAudioSource = Source(*holder, "TurnSignalSound", nullptr, kCab);
    audio.turnSignal.signalTikClip = Clip("signal_tick");
    audio.turnSignal.signalTokClip = Clip("signal_tock");
    audio.reverseSignal.reverseSignalAudioSource =
        Source(*holder, "ReverseBeeper", "reverse_beeper", {0.0f, 2.0f, -5.5f}, false);
    audio.reverseSignal.reverseSignalAudioSource->loop = true;  // beeps for as long as the bus reverses
    // Also starts without a clip; the standard horn sound is passed beside it in a field of its
    // own.
    audio.klaxon.klaxonAudioSource = Source(*holder, "HornSound", nullptr, {0.0f, 1.0f, 5.5f});
    audio.klaxon.standardKlaxonAudio = Clip("horn");
    audio.dimmer.dimmerClip = Clip("dimmer");
    audio.handbrake.handbrakeClip = Clip("handbrake");
    audio.door.doorClip = Clip("door");
}
