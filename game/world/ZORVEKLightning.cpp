/*
 * Waits for a drawn moment on the day clock, plays a group of thunder claps, fires one flash in
 * the sky, and repeats until stopped. PlayFlash turns the rain state into a level and keeps it in
 * target; DrawNextGroup draws the time and size of a group from that level; the coroutine in
 * Sequence uses up both and draws the next. Group times are clock hours, while the pauses around
 * the claps are real seconds. Awake has to fill the lookup before PlayFlash can find a level.
 */
#include "game/world/ZORVEKLightning.hpp"

#include <algorithm>
#include <sstream>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/Camera.hpp"
#include "game/world/BellSampler.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"

namespace {
constexpr auto k60 = BellSampler::ConfidenceLevel_e::_60;

std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Only the first part of the path is looked up globally, the rest below that object: "Sky
// Dome/Lightning/1" finds "Sky Dome", then "Lightning/1" under it. A miss at either step gives
// null.
engine::GameObject* FindPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) return root;
    engine::Transform* t = root->transform().Find(path.substr(slash + 1));
    return t != nullptr ? &t->gameObject() : nullptr;
}
}  // namespace

void Ligtning::Awake() {
    audio1 = gameObject().AddComponent<engine::AudioSource>();
    sky = engine::FindObjectOfType<engine::SkyDome>(true);
    Lightning = FindPath("Sky Dome/Lightning/1");
    Lightning2 = FindPath("Sky Dome/Lightning/2");
}

void Ligtning::Strike() {
    if (Lightning == nullptr || Lightning2 == nullptr || sky == nullptr) return;
    engine::Transform* parent = Lightning->transform().parent();
    engine::Camera* camera = engine::Camera::main();
    if (parent != nullptr && camera != nullptr) {
        const float heading = camera->transform().eulerAngles().y + engine::Random::Range(-50.0f, 50.0f);
        parent->SetRotation(engine::Quaternion::Euler(0.0f, heading, 0.0f));
    }
    // Read before the brightness is raised to 1.5 below, because EndFlash puts this value back.
    brightness = sky->Atmosphere.Brightness;
    rnd = engine::Random::Range(0, 2);
    const std::shared_ptr<engine::AudioClip>& clip = rnd == 0 ? strikeSound[1] : strikeSound[0];
    if (audio1 != nullptr && clip) audio1->PlayOneShot(clip, 1.0f);
    sky->Atmosphere.Brightness = 1.5f;
    (rnd == 0 ? Lightning : Lightning2)->SetActive(true);
    // A draw of 0 shows Lightning for 1 second, a draw of 1 shows Lightning2 for 2.
    Invoke([this] { EndFlash(); }, static_cast<float>(rnd + 1));
}

// Hides both objects, so it need not know which one Strike had shown.
void Ligtning::EndFlash() {
    if (sky != nullptr) sky->Atmosphere.Brightness = brightness;
    if (Lightning != nullptr) Lightning->SetActive(false);
    if (Lightning2 != nullptr) Lightning2->SetActive(false);
}

void ZORVEKLightning::Awake() {
    // The lookup is static and shared by all instances, so the last Awake decides its content. Of
    // two levels with the same id the later one wins.
    levelLookup.clear();
    for (const ::Lightning& l : level) levelLookup[l.id] = l;
}

float ZORVEKLightning::Now() const { return tod != nullptr ? tod->currentTime : 0.0f; }

void ZORVEKLightning::PlayFlash() {
    // Without rain, or without a rain maker, the index stays 0 and level "L0" is used.
    int index = 0;
    const RainLevel state = rain_maker != nullptr ? rain_maker->state : RainLevel::Stop;
    if (state == RainLevel::RainHeavy) index = BellSampler::ZORVEKRandomIndex(3.0f, 4.0f);
    if (state == RainLevel::RainMedium) index = BellSampler::ZORVEKRandomIndex(1.0f, 3.0f);
    if (state == RainLevel::RainLight) index = BellSampler::ZORVEKRandomIndex(0.0f, 1.0f);
    const std::string id = "L" + std::to_string(index);
    const auto found = levelLookup.find(id);
    target = found != levelLookup.end() ? &found->second : nullptr;
    engine::Log::Info("lightning density: " + id);
    if (target == nullptr || !target->enabled) return;
    // Skips the draw once, so the time and clap count already set are used for the first group.
    if (isContinue) {
        isContinue = false;
    } else {
        DrawNextGroup();
    }
    Play();
}

void ZORVEKLightning::Play() {
    if (target == nullptr) return;
    engine::Log::Info("time to spawn lightning first: " + Text(timeToSpawnLightning));
    // Ends a running sequence first, so two never play over each other.
    StopRoutine(sequence_);
    sequence_ = StartRoutine(Sequence());
}

void ZORVEKLightning::Stop() {
    StopRoutine(sequence_);
    sequence_ = {};
    target = nullptr;
}

void ZORVEKLightning::DrawNextGroup() {
    timeToSpawnLightning = Now() + BellSampler::RandomRangeNormalDistribution(target->randomTimeMin, target->randomTimeMax, k60);
    // Carries a time past midnight into the next day: 23.9 plus 0.2 gives 24.1, which becomes 0.1.
    if (timeToSpawnLightning > 24.0f) timeToSpawnLightning -= 24.0f;
    maxStrike = BellSampler::ZORVEKRandomIndex(1.0f, static_cast<float>(target->groupMaxOccurance));
    engine::Log::Info("max lightning strike in a row: " + std::to_string(maxStrike));
}

engine::Routine ZORVEKLightning::Sequence() {
    while (target != nullptr) {
        co_await engine::WaitUntil([this] {
            const float below = timeToSpawnLightning - Now();
            return below >= 0.0f && below <= 0.001f;
        });
        while (true) {
            co_await engine::WaitForSecondsRealtime(BellSampler::RandomRangeNormalDistribution(interludeMin, interludeMax, k60));
            if (source != nullptr && target != nullptr && !target->sounds.empty()) {
                const int n = static_cast<int>(target->sounds.size());
                const int pick = std::clamp(BellSampler::ZORVEKRandomIndex(0.0f, static_cast<float>(n - 1)), 0, n - 1);
                source->PlayOneShot(target->sounds[static_cast<std::size_t>(pick)]);
            }
            ++claps;
            // Counts down before the test, so a maxStrike of 3 gives three claps and 1 gives a
            // single clap without the pause between claps.
            if (--maxStrike > 0) {
                co_await engine::WaitForSecondsRealtime(target->groupTimeInBetween);
            } else {
                break;
            }
        }
        if (flash != nullptr) flash->Strike();
        ++flashes;
        // Draws from the clock as it is after the claps, so the next group lies ahead of now.
        DrawNextGroup();
        engine::Log::Info("time to spawn lightning next: " + Text(timeToSpawnLightning));
    }
}
