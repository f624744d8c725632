/*
 * Assembles the day/night object as a tree of sky, rain and thunder parts, and leaves the
 * interface to DriveInterface. The rain generator is the hub: the rain effect and the thunder both
 * point to it, and it points back to both. The controller on the root holds the generator, the
 * thunder and the roof component. Parts are created in the order in which later ones need pointers
 * to them, so moving a block means checking its links.
 */
#include "content/templates/RouteTemplates.hpp"

#include "content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "content/templates/DriveInterface.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "content/scenes/TrackWeather.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/RoofDetector.hpp"
#include "game/world/SkyWeatherManager.hpp"
#include "game/world/ZORVEKLightning.hpp"

void RouteTemplates::Register() {
    engine::Resources::RegisterTemplate(content::kDayNightTemplate, &RouteTemplates::BuildDayNight);
    engine::Resources::RegisterTemplate(content::kInterfaceTemplate, &RouteTemplates::BuildInterface);
}

namespace {

// A bolt of light high in the sky, drawn unlit so it shows at night and in rain.
engine::GameObject* FlashBolt(const char* name, engine::Transform& parent, engine::Vector3 at, float height) {
    engine::GameObject* bolt = engine::GameObject::Create(name, &parent);
    bolt->transform().SetLocalPosition(at);
    auto material = engine::Material::FromShaderName("Unlit/Color");
    material->name = "LightningBolt";
    material->SetColor("_Color", {0.92f, 0.95f, 1.0f, 1.0f});
    bolt->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({1.2f, height, 1.2f});
    bolt->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    // The bolt starts hidden and stays so until something activates it, otherwise it would stand
    // in the sky from the start.
    bolt->SetActive(false);
    return bolt;
}

std::vector<Lightning> LightningLevels() {
    const auto thunder1 = engine::AudioClip::Load("Sounds/thunder_1");
    const auto thunder2 = engine::AudioClip::Load("Sounds/thunder_2");
    std::vector<Lightning> levels;
    // Heavier rain: shorter gaps between groups and more claps in a group.
    const float gaps[5][2] = {{0.6f, 1.2f}, {0.4f, 0.9f}, {0.3f, 0.7f}, {0.2f, 0.5f}, {0.1f, 0.3f}};
    const int claps[5] = {1, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        Lightning level;
        level.id = "L" + std::to_string(i);
        level.randomTimeMin = gaps[i][0];
        level.randomTimeMax = gaps[i][1];
        level.groupMaxOccurance = claps[i];
        level.groupTimeInBetween = 1.5f;
        level.sounds = {thunder1, thunder2};
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace

void RouteTemplates::BuildDayNight(engine::GameObject& root) {
    auto* controller = root.AddComponent<DayNightController>();
    engine::Transform& t = root.transform();

    engine::GameObject* skyObject = engine::GameObject::Create("Sky Dome", &t);
    auto* sky = skyObject->AddComponent<engine::SkyDome>();
    sky->Cycle.Hour = kStartHour;
    auto* clock = skyObject->AddComponent<engine::SkyClock>();
    // At 24 minutes a day, one sky hour passes per minute of play: from the start hour of 9,
    // midnight comes after 15 minutes.
    clock->DayLengthInMinutes = kDayLengthMinutes;
    clock->sky = sky;
    // The clock and the weather manager get the same dome, so the hour and the weather act on one
    // sky.
    skyObject->AddComponent<SkyWeatherManager>()->sky = sky;
    engine::GameObject* bolts = engine::GameObject::Create("Lightning", &skyObject->transform());
    FlashBolt("1", bolts->transform(), {-30.0f, 90.0f, 260.0f}, 120.0f);
    FlashBolt("2", bolts->transform(), {40.0f, 100.0f, 300.0f}, 150.0f);
    auto* flash = bolts->AddComponent<Ligtning>();
    // LightningLevels loads these two clips by the same paths, so a renamed sound has to change in
    // both places.
    flash->strikeSound[0] = engine::AudioClip::Load("Sounds/thunder_1");
    flash->strikeSound[1] = engine::AudioClip::Load("Sounds/thunder_2");

    engine::GameObject* rainObject = engine::GameObject::Create("RainGenerator", &t);
    auto* generator = rainObject->AddComponent<RainGenerator>();
    controller->rainGenerator = generator;

    engine::GameObject* effect = engine::GameObject::Create("Rain", &t);
    auto* rain = effect->AddComponent<RainScript>();
    rain->rainmaker = generator;
    rain->CurrentAudio = effect->AddComponent<engine::AudioSource>();
    rain->CurrentAudio->loop = true;
    rain->RainSoundLight = engine::AudioClip::Load("Sounds/rain_light");
    rain->RainSoundMedium = engine::AudioClip::Load("Sounds/rain_medium");
    rain->RainSoundHeavy = engine::AudioClip::Load("Sounds/rain_heavy");
    TrackWeather::AddRainParticles(*effect, *rain);
    // Switched off only once its audio source and particles are in place. The generator still
    // reaches it through the pointer set next, which does not depend on the object being active.
    effect->SetActive(false);
    generator->_rain = rain;

    engine::GameObject* thunderObject = engine::GameObject::Create("Lightning Manager", &t);
    auto* thunder = thunderObject->AddComponent<ZORVEKLightning>();
    // Thunder is built last of the linked parts because it needs the controller, the generator and
    // the flash to exist already.
    thunder->tod = controller;
    thunder->rain_maker = generator;
    thunder->flash = flash;
    thunder->source = thunderObject->AddComponent<engine::AudioSource>();
    thunder->level = LightningLevels();
    generator->_thunder = thunder;
    controller->lightningManager = thunder;

    engine::GameObject* roofs = engine::GameObject::Create("Rain Manager", &t);
    controller->rainManager = roofs->AddComponent<ZORVEKRain>();
}

void RouteTemplates::BuildInterface(engine::GameObject& root) { DriveInterface::Build(root); }
