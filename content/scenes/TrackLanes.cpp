// The lane network and traffic lights of a track scene: a two-way road with a light-held junction.
#include "content/scenes/TrackLanes.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes/TrackScenes.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSLaneBuilder.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/OmTelolet.hpp"
#include "game/traffic/TSTrafficLight.hpp"

namespace {
constexpr float kStart = -40.0f;
constexpr float kEnd = 240.0f;
constexpr float kCitySpeed = 11.0f;

engine::Vector3 At(float side, float z) { return {TrackScenes::kRoadX + side, 0.0f, z}; }

/// A turning loop beyond a road end, wide enough for every vehicle: an arc of radius kLoopRadius round
/// (0, centreZ) from `fromDegrees` to `toDegrees` (clockwise seen from above when from > to).
std::vector<engine::Vector3> Loop(float centreZ, float fromDegrees, float toDegrees) {
    constexpr float kLoopRadius = 11.0f;
    constexpr int kSteps = 16;
    std::vector<engine::Vector3> points;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / kSteps) * 0.017453292f;
        points.push_back(At(kLoopRadius * std::cos(a), centreZ + kLoopRadius * std::sin(a)));
    }
    return points;
}

/// A murmur of people by the road: a soft, slowly swelling mix of low tones, a few seconds long.
std::shared_ptr<engine::AudioClip> Murmur() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        constexpr int kRate = 22050;
        std::vector<float> samples(kRate * 3);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float swell = 0.6f + 0.4f * std::sin(2.0f * 3.14159265f * 0.33f * t);
            samples[i] = swell * (0.05f * std::sin(2.0f * 3.14159265f * 210.0f * t) +
                                  0.04f * std::sin(2.0f * 3.14159265f * 265.0f * t + 1.0f) +
                                  0.03f * std::sin(2.0f * 3.14159265f * 330.0f * t + 2.0f));
        }
        return engine::AudioClip::Create("RoadsideMurmur", std::move(samples), 1, kRate);
    }();
    return clip;
}

/// People waiting at the junction's kerb: their murmur falls silent at the bus's horn.
void AddRoadsideSound(engine::Transform& parent) {
    engine::GameObject* object = engine::GameObject::Create("RoadsideSound", &parent);
    object->transform().SetPosition(At(-TrackLanes::kKerbOffset - 4.0f, TrackLanes::kJunctionZ));
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(Murmur());
    source->loop = true;
    source->spatialBlend = 1.0f;
    source->minDistance = 6.0f;
    source->maxDistance = 80.0f;
    object->AddComponent<OmTelolet>();
    source->Play();
}

/// A light holding the given points (a connector's first point holds the whole junction), cycling green,
/// yellow, red.
void AddLight(engine::Transform& parent, const char* name, engine::TSMainManager& manager,
              std::initializer_list<TSTrafficLight::TSPointReference> points, bool redFirst) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->SetActive(false);
    auto* light = object->AddComponent<TSTrafficLight>();
    light->manager = engine::Ref<engine::TSMainManager>(&manager);
    light->pointsNormalLight.assign(points);
    const TSTrafficLight::LightType order[] = {TSTrafficLight::LightType::Green, TSTrafficLight::LightType::Yellow,
                                               TSTrafficLight::LightType::Red};
    const float times[] = {12.0f, 3.0f, 15.0f};
    for (int i = 0; i < 3; ++i) {
        const int k = redFirst ? (i + 2) % 3 : i;
        TSTrafficLight::TSLight phase;
        phase.lightType = order[k];
        phase.lightTime = times[k];
        engine::GameObject* lamp = engine::GameObject::Create(k == 0 ? "Green" : k == 1 ? "Yellow" : "Red", &object->transform());
        lamp->SetActive(false);
        phase.lamp = engine::Ref<engine::GameObject>(lamp);
        light->lights.push_back(std::move(phase));
    }
}
}  // namespace

void TrackLanes::Build(engine::Transform& parent) {
    const float x0 = -kInnerOffset;
    const float south = kJunctionZ - kJunctionHalf;
    const float north = kJunctionZ + kJunctionHalf;
    engine::TSLaneBuilder b;
    const int nis = b.AddLane({At(x0, kStart), At(x0, south)}, kCitySpeed);
    const int nin = b.AddLane({At(x0, north), At(x0, kEnd)}, kCitySpeed);
    const int nk = b.AddLane({At(-kKerbOffset, kStart), At(-kKerbOffset, kEnd)}, kCitySpeed - 2.0f);
    const int sn = b.AddLane({At(kInnerOffset, kEnd), At(kInnerOffset, north)}, kCitySpeed);
    const int ss = b.AddLane({At(kInnerOffset, south), At(kInnerOffset, kStart)}, kCitySpeed);
    // The junction: straight on, held by the lights.
    const int northJunction = b.Connect(nis, nin);
    const int southJunction = b.Connect(sn, ss);
    // Turning loops beyond the road's ends lead each direction into the other.
    const int top = b.AddLane(Loop(kEnd + 14.0f, 200.0f, -20.0f), 7.0f);
    const int bottom = b.AddLane(Loop(kStart - 14.0f, 20.0f, -200.0f), 7.0f);
    b.Connect(nin, top, engine::TSConnectorDirection::Right);
    b.Connect(nk, top, engine::TSConnectorDirection::Right);
    b.Connect(top, sn, engine::TSConnectorDirection::Right);
    b.Connect(ss, bottom, engine::TSConnectorDirection::Right);
    b.Connect(bottom, nis, engine::TSConnectorDirection::Right);
    b.Connect(bottom, nk, engine::TSConnectorDirection::Right);
    // The kerb lane runs beside the inner lane on both sides of the junction: the way aside for a horning bus.
    // Each direction's inner lane has the oncoming lane on its right (the bus's flash looks there); cars
    // never change onto it (ZORVEKTrafficAI refuses a lane that runs the other way).
    b.Link(nis, false, ss);
    b.Link(ss, false, nis);
    b.Link(nin, false, sn);
    b.Link(sn, false, nin);
    b.Link(nis, true, nk);
    b.Link(nin, true, nk);
    b.Link(nk, false, nin);

    engine::GameObject* lanes = engine::GameObject::Create("TrafficLanes", &parent);
    lanes->SetTag(TagManager::TrafficManager);
    auto* manager = lanes->AddComponent<engine::TSMainManager>();
    manager->data = std::make_shared<engine::TSLaneData>(b.Build());

    engine::GameObject* lights = engine::GameObject::Create("TrafficLights", &parent);
    lights->AddComponent<TrafficLightsController>();
    // The northbound way's light holds its kerb lane too, where that lane runs into the junction.
    const std::vector<engine::TSPoints>& kerb = manager->Lanes()[static_cast<std::size_t>(nk)].points;
    int kerbStop = 0;
    while (kerbStop + 1 < static_cast<int>(kerb.size()) && kerb[static_cast<std::size_t>(kerbStop)].point.z < south) ++kerbStop;
    AddLight(lights->transform(), "LightNorthbound", *manager, {{nis, northJunction, 0}, {nk, -1, kerbStop}}, false);
    AddLight(lights->transform(), "LightSouthbound", *manager, {{sn, southJunction, 0}}, true);
    AddRoadsideSound(parent);
}
