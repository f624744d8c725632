// Lightning in rain: groups of thunder claps on the sky clock, each group ending in a flash in the sky dome.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class SkyDome;
}  // namespace engine
class DayNightController;
class RainGenerator;

/// One lightning level, "L0" to "L4".
struct Lightning {
    std::string id;
    bool enabled = true;
    /// Clock hours between groups.
    float randomTimeMin = 0.1f, randomTimeMax = 0.3f;
    /// The most claps in a group, at least 1.
    int groupMaxOccurance = 1;
    /// Real seconds between the claps of a group.
    float groupTimeInBetween = 1.0f;
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
};

/// One flash: lights the sky and shows one of the dome's two flash objects for 1 or 2 seconds.
class Ligtning : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> strikeSound[2];
    engine::Ref<engine::AudioSource> audio1;
    engine::Ref<engine::SkyDome> sky;
    engine::Ref<engine::GameObject> Lightning;
    engine::Ref<engine::GameObject> Lightning2;
    float brightness = 1.0f;
    int rnd = 0;

    void Awake() override;
    /// Shows one flash.
    void Strike();

private:
    void EndFlash();
};

/// Schedules lightning groups for the length of one rain.
class ZORVEKLightning : public engine::Behaviour {
public:
    engine::Ref<DayNightController> tod;
    engine::Ref<RainGenerator> rain_maker;
    engine::Ref<Ligtning> flash;
    engine::Ref<engine::AudioSource> source;
    std::vector<::Lightning> level;
    float interludeMin = 0.5f, interludeMax = 2.0f;
    static inline std::map<std::string, ::Lightning> levelLookup;
    int maxStrike = 1;
    const ::Lightning* target = nullptr;
    float timeToSpawnLightning = -99.0f;
    bool isContinue = false;
    /// Claps and flashes so far (for the status of a drive).
    int claps = 0;
    int flashes = 0;

    void Awake() override;
    /// Picks the level for the current rain and starts the groups.
    void PlayFlash();
    /// Starts the groups with the level already chosen.
    void Play();
    void Stop();

private:
    engine::RoutineHandle sequence_;
    float Now() const;
    void DrawNextGroup();
    engine::Routine Sequence();
};
