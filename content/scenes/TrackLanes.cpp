// The lane network and traffic lights of a track scene: a two-way road with a light-held junction.
#include "content/scenes/TrackLanes.hpp"

#include <memory>

#include "content/scenes/TrackScenes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSLaneBuilder.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/TSTrafficLight.hpp"

namespace {
constexpr float kStart = -40.0f;
constexpr float kEnd = 240.0f;
constexpr float kCitySpeed = 11.0f;

engine::Vector3 At(float side, float z) { return {TrackScenes::kRoadX + side, 0.0f, z}; }

/// A light holding the first point of the given connectors, cycling green, yellow, red.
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
    // U-turns beyond the road's ends, from the kerb and inner lanes into the other direction.
    b.Connect(nin, sn, engine::TSConnectorDirection::Left);
    b.Connect(nk, sn, engine::TSConnectorDirection::Left);
    b.Connect(ss, nis, engine::TSConnectorDirection::Left);
    b.Connect(ss, nk, engine::TSConnectorDirection::Left);
    // The kerb lane runs beside the inner lane north of the junction: the way aside for a horning bus.
    b.Link(nin, true, nk);
    b.Link(nk, false, nin);

    engine::GameObject* lanes = engine::GameObject::Create("TrafficLanes", &parent);
    lanes->SetTag(TagManager::TrafficManager);
    auto* manager = lanes->AddComponent<engine::TSMainManager>();
    manager->data = std::make_shared<engine::TSLaneData>(b.Build());

    engine::GameObject* lights = engine::GameObject::Create("TrafficLights", &parent);
    lights->AddComponent<TrafficLightsController>();
    AddLight(lights->transform(), "LightNorthbound", *manager, {{nis, northJunction, 0}}, false);
    AddLight(lights->transform(), "LightSouthbound", *manager, {{sn, southJunction, 0}}, true);
}
