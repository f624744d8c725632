/*
 * Makes one garage template per bus id in the catalogue, and each template's builder puts together
 * the children, the mounts and their pins for its own id. The catalogue text is needed only while
 * registering: a builder carries its id with it and does not read the text again here.
 */
#include "content/templates/PreviewBusTemplates.hpp"

#include "content/templates/AccessoryTemplates.hpp"
#include "content/templates/BusMounts.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

void PreviewBusTemplates::Register() {
    const auto text = engine::Resources::LoadText("data/catalogue");
    if (!text) {
        engine::Log::Error("The catalogue data/catalogue is missing; no preview buses");
        return;
    }
    AccessoryTemplates::Register();
    for (const std::string& id : BusTemplates::BusIds(*text)) {
        // The lambda keeps its own copy of the id, because the loop's reference ends long before a
        // preview bus may be built.
        engine::Resources::RegisterTemplate("PreviewBus/" + id, [id](engine::GameObject& root) { Build(root, id); });
    }
}

void PreviewBusTemplates::Build(engine::GameObject& root, const std::string& busId) {
    engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
    body->AddComponent<VehicleAccessoryController>()->busID = busId;
    engine::GameObject* livery = engine::GameObject::Create("Livery", &root.transform());
    livery->AddComponent<BusTexture>();
    BusMounts::Build(root, busId);
    BusMounts::AddPins(root);
}
