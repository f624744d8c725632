/*
 * Hangs five accessory containers under the bus's "Body" child and, in a separate pass for the
 * preview, the pins that refer to them. Both passes walk the same mount table, and the second
 * finds its objects by the names the first gave them, so Build has to run before AddPins. Build
 * also joins the tyre and rim containers, registers the wheels of a bus that has a vehicle
 * controller, and settles which materials the livery component works on. Without a "Body" child
 * neither pass does anything.
 */
#include "content/templates/BusMounts.hpp"

#include <array>
#include <vector>

#include "content/templates/AccessoryTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/InteractableEditPins.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "game/garage/WheelAccessories.hpp"

namespace {

struct Mount {
    const char* id;
    // The digit inside the id, kept as text: "RT7I0" goes with "7". Change the two together.
    const char* typeIndex;
    // These go to the pin, not to the container. The rim row lists two, because normal and wide
    // rims share one mount.
    std::vector<int> types;
    engine::Vector3 position;
    InteractablePin::Side side;
};

// Row order matters: Build takes the containers at index 3 and 4 for the tyre-rim link, so a row
// inserted before RT7I0 would join the wrong pair. The table is built on the first call and shared
// by later ones.
const std::array<Mount, 5>& Mounts() {
    static const std::array<Mount, 5> mounts{{
        {"RT2I0", "2", {0}, {0.0f, 3.25f, 3.5f}, InteractablePin::Side::Front},
        {"RT5I0", "5", {1}, {0.0f, 2.9f, 5.55f}, InteractablePin::Side::Front},
        {"RT6I0", "6", {2}, {0.0f, 3.25f, -4.5f}, InteractablePin::Side::Rear},
        {"RT7I0", "7", {3}, {0.0f, 0.0f, 0.0f}, InteractablePin::Side::Left},
        {"RT8I0", "8", {4, TireRimLink::WideRimType}, {0.0f, 0.0f, 0.0f}, InteractablePin::Side::Left},
    }};
    return mounts;
}

engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
    engine::Transform* child = root.transform().Find(name);
    return child != nullptr ? &child->gameObject() : nullptr;
}

/// The material named `name` on any renderer of the bus, or none.
std::shared_ptr<engine::Material> ModelMaterial(engine::GameObject& root, const char* name) {
    // The first match in renderer order wins. Empty material slots are skipped before their name
    // is read.
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (const auto& material : renderer->sharedMaterials()) {
            if (material && material->name == name) return material;
        }
    }
    return nullptr;
}

/// The livery goes on the model's own body and window materials; only a bus model without them
/// gets a shell of its own (drawn over the same place, it would fight the body for every pixel).
void AddLiveryShell(engine::GameObject& root, BusTexture& livery) {
    // Both branches below set this field, so a second call stops here and adds no second shell.
    if (livery.liveryMaterial) return;
    // This search needs the visible model to be in place already; run earlier, it would find
    // nothing and lay a shell over the bus.
    if (auto body = ModelMaterial(root, "Livery")) {
        livery.liveryMaterial = body;
        // This may come back empty. Only the body material decides which branch is taken.
        livery.glassMaterial = ModelMaterial(root, "Glass");
        livery.gameObject().SetActive(true);  // it wakes and puts its copies on the model
        return;
    }
    engine::GameObject& holder = livery.gameObject();
    livery.liveryMaterial = engine::Material::FromShaderName("Standard");
    livery.liveryMaterial->name = "BusLivery";
    livery.glassMaterial = engine::Material::FromShaderName("Standard");
    livery.glassMaterial->name = "BusGlass";
    livery.glassMaterial->SetColor(livery.plainGlassColor);
    engine::GameObject* shell = AccessoryTemplates::Part(holder, "LiveryShell", false, 2.5f, 2.2f, 11.0f, 0, 2.0f, 0);
    shell->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(livery.liveryMaterial);
    // Slightly wider than the shell, 2.52 against 2.5, so the glass stands about 0.01 out on each
    // side instead of sharing the shell's side faces.
    engine::GameObject* glass = AccessoryTemplates::Part(holder, "Windows", false, 2.52f, 0.9f, 9.0f, 0, 2.5f, 0.5f);
    glass->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(livery.glassMaterial);
    // The shell must be drawn, so the livery object that carries it is shown.
    holder.SetActive(true);
}

void AddPin(engine::GameObject& mountObject, AccessoryContainer& container, const Mount& mount) {
    engine::GameObject* pinObject = engine::GameObject::Create("Pin", &mountObject.transform());
    pinObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
    // The offset is relative to the mount: the visor's mount at height 2.9 puts its pin at 3.3.
    pinObject->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    pinObject->AddComponent<engine::SpriteRenderer>();
    pinObject->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.05f});
    auto* pin = pinObject->AddComponent<InteractablePin>();
    pin->side = mount.side;
    pin->accessoryTypes = mount.types;
    pin->container = &container;
}

// Makes the same kind of object as AddPin for pin classes that take accessory ids instead of types
// and a side; PinClass must have `accID` and `container`. The shift `x` keeps pins on one mount
// apart: at -0.5 a 0.3 wide collider spans -0.65 to -0.35, clear of the main pin's -0.2 to 0.2.
template <class PinClass>
void AddEditingPin(engine::GameObject& mountObject, AccessoryContainer& container, const char* name,
                   std::vector<std::string> accessories, float x) {
    engine::GameObject* pinObject = engine::GameObject::Create(name, &mountObject.transform());
    pinObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
    pinObject->transform().SetLocalPosition({x, 0.4f, 0.0f});
    pinObject->AddComponent<engine::SpriteRenderer>();
    pinObject->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.05f});
    auto* pin = pinObject->AddComponent<PinClass>();
    pin->accID = std::move(accessories);
    pin->container = &container;
}

}  // namespace

// The bus id is left unnamed because the same mounts serve whatever bus is passed in.
void BusMounts::Build(engine::GameObject& root, const std::string&) {
    engine::GameObject* body = FindChild(root, "Body");
    if (body == nullptr) return;
    std::vector<AccessoryContainer*> containers;
    for (const Mount& mount : Mounts()) {
        engine::GameObject* mountObject = engine::GameObject::Create(mount.id, &body->transform());
        mountObject->transform().SetLocalPosition(mount.position);
        auto* container = mountObject->AddComponent<AccessoryContainer>();
        container->tier = AccessoryContainer::Tier::Root;
        container->typeIndex = mount.typeIndex;
        container->GenerateID();
        containers.push_back(container);
    }
    auto* link = body->AddComponent<TireRimLink>();
    // Index 3 is RT7I0 and index 4 is RT8I0 in the mount table. Both ends are set before Link() is
    // called.
    link->tireContainer = containers[3];
    link->rimContainer = containers[4];
    link->Link();
    // The controller is looked up on the root, so the chassis must exist by now. A bus without one
    // still keeps its mounts and the link above.
    if (auto* vehicle = root.GetComponent<engine::VehicleController>()) {
        auto* wheels = root.AddComponent<WheelRegistration>();
        wheels->vController = vehicle;
        for (int i = 0; i < static_cast<int>(vehicle->wheels.size()); ++i) {
            // All wheels share the same two mounts and differ only by index: the third wheel
            // becomes {"Wheel2", "RT7I0", 2, "RT8I0", 2}.
            wheels->wheelContainers.push_back({"Wheel" + std::to_string(i), "RT7I0", i, "RT8I0", i});
        }
    }
    if (auto* livery = root.GetComponentInChildren<BusTexture>(true)) AddLiveryShell(root, *livery);
}

void BusMounts::AddPins(engine::GameObject& root) {
    engine::GameObject* body = FindChild(root, "Body");
    if (body == nullptr) return;
    for (const Mount& mount : Mounts()) {
        engine::GameObject* mountObject = FindChild(*body, mount.id);
        auto* container = mountObject != nullptr ? mountObject->GetComponent<AccessoryContainer>() : nullptr;
        // A mount that Build did not make is passed over, and the others still get their pins.
        if (container == nullptr) continue;
        AddPin(*mountObject, *container, mount);
        // The id is a plain character pointer; without the std::string, == would compare addresses
        // instead of text.
        if (std::string(mount.id) == "RT5I0") {
            AddEditingPin<InteractableColorPin>(*mountObject, *container, "ColorPin", {"Y1", "Y2"}, -0.5f);
            AddEditingPin<InteractableTextPin>(*mountObject, *container, "TextPin", {"Y2"}, 0.5f);
        } else if (std::string(mount.id) == "RT6I0") {
            AddEditingPin<InteractableStrobeColorPin>(*mountObject, *container, "StrobeColorPin", {"S1"}, 0.5f);
        }
    }
}
