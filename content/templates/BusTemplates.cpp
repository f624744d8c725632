#include "content/templates/BusTemplates.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/core/TagManager.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "game/route/TriggerMonitor.hpp"

void BusTemplates::Register() {
    const auto text = engine::Resources::LoadText("data/catalogue");
    if (!text) {
        engine::Log::Error("The catalogue data/catalogue is missing; no bus templates");
        return;
    }
    for (const std::string& id : BusIds(*text)) {
        engine::Resources::RegisterTemplate("Bus/" + id, [id](engine::GameObject& root) { Build(root, id); });
    }
}

std::vector<std::string> BusTemplates::BusIds(const std::string& catalogueJson) {
    std::vector<std::string> ids;
    const auto json = nlohmann::json::parse(catalogueJson, nullptr, false);
    if (json.is_discarded() || !json.contains("buses") || !json["buses"].is_array()) {
        return ids;
    }
    for (const auto& bus : json["buses"]) {
        if (bus.contains("id") && bus["id"].is_string()) {
            ids.push_back(bus["id"].get<std::string>());
        }
    }
    return ids;
}

void BusTemplates::Build(engine::GameObject& root, const std::string& busId) {
    root.SetTag(TagManager::Player);
    root.AddComponent<TriggerMonitor>()->SetEnabled(false);
    root.AddComponent<ZORVEKRigidbodyPause>();

    engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
    body->AddComponent<VehicleAccessoryController>()->busID = busId;

    engine::GameObject* livery = engine::GameObject::Create("Livery", &root.transform());
    livery->AddComponent<BusTexture>();
    livery->SetActive(false);
}
