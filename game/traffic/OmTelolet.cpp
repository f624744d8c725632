// A roadside sound (people by the road) that falls silent while the bus's horn sounds and after it.
#include "game/traffic/OmTelolet.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "game/core/EventManager.hpp"

void OmTelolet::Awake() {
    audioSource = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
    EventManager::AddListener<GameplayEvent::PlayTelolet>(this, &OmTelolet::OnTelolet);
}

void OmTelolet::OnDestroy() { EventManager::RemoveListener<GameplayEvent::PlayTelolet>(this, &OmTelolet::OnTelolet); }

void OmTelolet::OnTelolet(const GameplayEvent::PlayTelolet& e) {
    // Clips are compared by address: with a preference set, any other clip leaves the sound
    // running.
    if (preference && e.playedTelolet != preference.get()) return;
    if (audioSource) audioSource->Stop();
    // A horn without a clip counts as zero length, so the silence lasts silentTime alone; a 3 s
    // clip with the default 10 s gives 13 s.
    const float clipLength = e.playedTelolet != nullptr ? e.playedTelolet->length() : 0.0f;
    StartRoutine(Silence(silentTime + clipLength));
}

engine::Routine OmTelolet::Silence(float seconds) {
    // Waits in real time, so slowing or pausing game time does not lengthen the silence.
    co_await engine::WaitForSecondsRealtime(seconds);
    if (audioSource) audioSource->Play();
}
