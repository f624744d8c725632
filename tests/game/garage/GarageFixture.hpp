// Fixture of the garage tests: the test menu scene with a small garage catalogue, accessory and
// preview-bus templates of its own, and helpers to write image and sound files.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/bus/Strobe.hpp"
#include "game/bus/StrobesAnimationData.hpp"
#include "game/core/TagManager.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "game/garage/WheelAccessories.hpp"
#include "support/GameFixture.hpp"

/// Buses G1 (defaults A1 in RT1I0 and C1 in RT3I0, livery "JB-001-Default") and G2 (no defaults, a
/// livery resource that does not exist); two horn slots. Accessories: A1, A2 plain (type 0), C1
/// coloured and L1 coloured and lettered (type 1), S1 strobe (type 2), TY tyres (3), R1 rims (4), RW
/// wide rims (17), NT whose template does not exist.
inline constexpr const char* kGarageCatalogue = R"({
  "buses": [
    {"id": "G1", "model": "One", "defaultLivery": "JB-001-Default",
     "defaultPurchaseIDJSON": "[\"A1-RT1I0\",\"C1-RT3I0\"]"},
    {"id": "G2", "model": "Two", "defaultLivery": "Missing-Livery"}
  ],
  "defaultHorns": ["Horn-01", "Horn-02"],
  "accessoryList": {"accessoryList": [
    {"id": "A1", "type": 0, "objectTemplate": "TestAccessory/Plain"},
    {"id": "A2", "type": 0, "objectTemplate": "TestAccessory/Plain"},
    {"id": "C1", "type": 1, "objectTemplate": "TestAccessory/Plain", "customizableColor": true,
     "defaultColor": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1.0}},
    {"id": "L1", "type": 1, "objectTemplate": "TestAccessory/Lettered", "customizableColor": true,
     "customizableText": true, "defaultText": "DEFAULT", "defaultTextColor": {"r": 0, "g": 1, "b": 0, "a": 1}},
    {"id": "S1", "type": 2, "objectTemplate": "TestAccessory/Strobe"},
    {"id": "TY", "type": 3, "objectTemplate": "TestAccessory/Tyres"},
    {"id": "R1", "type": 4, "objectTemplate": "TestAccessory/Rims"},
    {"id": "RW", "type": 17, "objectTemplate": "TestAccessory/Rims"},
    {"id": "NT", "type": 0, "objectTemplate": "TestAccessory/Absent"}
  ]}
})";

namespace garage_test {

// Makes a child with a box mesh and a material of its own. With tagged set it carries the
// AccessoryObject tag; the templates below mix tagged and untagged parts so that tests can tell
// which ones a colour change reaches.
inline engine::GameObject* MeshPart(engine::GameObject& parent, const char* name, bool tagged) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent.transform());
    part->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box();
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::FromShaderName("Standard"));
    if (tagged) part->SetTag(TagManager::AccessoryObject);
    return part;
}

// The child has a transform and no renderer, for mounts, pins and parts that only need to exist in
// the hierarchy.
inline engine::GameObject* Empty(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

/// The accessory templates and "PreviewBus/G1", "PreviewBus/G2": a body with containers RT1I0 to
/// RT5I0 (tyres in RT4I0, rims in RT5I0, linked), a pin on RT1I0 and RT2I0, and a livery object
/// whose shell and windows use the livery and glass materials.
inline void RegisterGarageTemplates() {
    using engine::GameObject;
    engine::Resources::RegisterTemplate("TestAccessory/Plain", [](GameObject& root) {
        MeshPart(root, "Tinted", true);
        MeshPart(root, "Untinted", false);
        // A tagged part that is switched off, which a search limited to active children would pass
        // over.
        MeshPart(root, "HiddenTinted", true)->SetActive(false);
    });
    engine::Resources::RegisterTemplate("TestAccessory/Lettered", [](GameObject& root) {
        MeshPart(root, "Tinted", true);
        // The text object is separate from the tinted mesh, so text and colour can be changed
        // independently of each other.
        Empty(root, "Text")->AddComponent<engine::TextMesh>();
    });
    engine::Resources::RegisterTemplate("TestAccessory/Strobe", [](GameObject& root) {
        auto* strobe = root.AddComponent<Strobe>();
        strobe->groupId = StrobeSystem::GroupId::FrontMain;
        // The width is asked from StrobeSystem for the same group as groupId, so the texture fits
        // that group without a number repeated here.
        strobe->animationTex = std::make_shared<engine::Texture2D>(
            StrobeSystem::GetGropTextureSize(StrobeSystem::GroupId::FrontMain), 128, engine::TextureFormat::RGBA32, false);
        // This must match the preset name that GarageFixture registers, or the strobe names a
        // colour that the presets do not hold.
        strobe->defaultColor = "Amber";
    });
    engine::Resources::RegisterTemplate("TestAccessory/Tyres", [](GameObject& root) {
        auto* tyres = root.AddComponent<TireObject>();
        // Both lists are filled in step, so toggleParts[i] is the cap of tires[i]: "Tyre0" and its
        // cap at index 0, "Tyre1" and its cap at index 1.
        for (const char* name : {"Tyre0", "Tyre1"}) {
            GameObject* tyre = Empty(root, name);
            tyres->tires.emplace_back(tyre);
            tyres->toggleParts.emplace_back(Empty(*tyre, "Cap"));
        }
    });
    // R1 and RW both use this template, so they differ by their catalogue type and not by their
    // objects.
    engine::Resources::RegisterTemplate("TestAccessory/Rims", [](GameObject& root) {
        auto* rims = root.AddComponent<VelgObject>();
        rims->velgs.emplace_back(Empty(root, "Rim0"));
        rims->velgs.emplace_back(Empty(root, "Rim1"));
    });
    for (const std::string id : {"G1", "G2"}) {
        // The id is captured by value because the builder runs later, when a preview is
        // instantiated, and the loop variable is gone by then.
        engine::Resources::RegisterTemplate("PreviewBus/" + id, [id](GameObject& root) {
            GameObject* body = Empty(root, "Body");
            body->AddComponent<VehicleAccessoryController>()->busID = id;
            std::vector<AccessoryContainer*> containers;
            // The mount numbers start at 1 while accessory types start at 0: mount 1 takes type 0
            // and mount 2 takes type 1. Mounts 3 to 5 get no pin.
            for (int type = 1; type <= 5; ++type) {
                GameObject* mount = Empty(*body, ("Mount" + std::to_string(type)).c_str());
                auto* container = mount->AddComponent<AccessoryContainer>();
                container->typeIndex = std::to_string(type);
                // The type index has to be set first, since it becomes part of the id: "1" leads
                // to "RT1I0".
                container->GenerateID();
                containers.push_back(container);
                if (type <= 2) {
                    GameObject* pinObject = Empty(*mount, "Pin");
                    pinObject->AddComponent<engine::SpriteRenderer>();
                    pinObject->AddComponent<engine::BoxCollider>();
                    auto* pin = pinObject->AddComponent<InteractablePin>();
                    // The type is listed twice on purpose. LoadBusModelTest checks that the
                    // container id is still collected once for it.
                    pin->accessoryTypes = {type - 1, type - 1};
                    pin->container = container;
                }
            }
            auto* link = body->AddComponent<TireRimLink>();
            // The vector starts at 0, so index 3 is mount 4 (RT4I0, tyres) and index 4 is mount 5
            // (RT5I0, rims). Both must be set before Link is called.
            link->tireContainer = containers[3];
            link->rimContainer = containers[4];
            link->Link();
            GameObject* livery = Empty(root, "Livery");
            auto* texture = livery->AddComponent<BusTexture>();
            texture->liveryMaterial = engine::Material::FromShaderName("Standard");
            texture->glassMaterial = engine::Material::FromShaderName("Standard");
            // Replaces the single material from MeshPart by the two that BusTexture holds, in the
            // order livery, glass. The renderer shares those very objects, so a texture set on
            // liveryMaterial shows on the shell.
            MeshPart(*livery, "Shell", false)->GetComponent<engine::MeshRenderer>()->SetSharedMaterials(
                {texture->liveryMaterial, texture->glassMaterial});
        });
    }
}

}  // namespace garage_test

// Sets up the menu scene, then the catalogue, then the templates and strobe presets. The scene has
// to come first because the GameController and its database are taken from it. No bus is
// instantiated here; tests call MakeBus or show one through a loader.
class GarageFixture : public GameFixture {
protected:
    GarageFixture() {
        RegisterTestMenuScene("GarageTestMain");
        // A fatal assertion cannot be used in a constructor because it returns from the function.
        // A failed load is therefore recorded while the constructor goes on.
        EXPECT_TRUE(LoadMenuScene("GarageTestMain"));
        controller = GameController::Instance();
        controller->database->LoadCatalogue(kGarageCatalogue);
        controller->database->SetDictionary();
        garage_test::RegisterGarageTemplates();
        // The strobes' colour presets the test strobe names.
        auto strobes = std::make_shared<StrobesAnimationData>();
        strobes->colorPresets = {{"Amber", {1, 0.6f, 0, 1}, {1, 0.6f, 0, 1}, {1, 1, 1, 1}}};
        StrobesAnimationData::RegisterResource(strobes);
        StrobesAnimationData::Unload();
    }
    // The presets are registered through static functions and would outlive the fixture, so they
    // are replaced by null to keep "Amber" out of later tests in the same process.
    ~GarageFixture() override {
        StrobesAnimationData::RegisterResource(nullptr);
        StrobesAnimationData::Unload();
    }

    /// A preview bus instantiated in the scene (active), or null.
    engine::GameObject* MakeBus(const std::string& id) {
        return engine::Instantiate(engine::Resources::LoadTemplate("PreviewBus/" + id));
    }

    // Looks a mount up by its id, such as "RT1I0", and gives null for an unknown one. The bus must
    // have a VehicleAccessoryController below it, as the result of that search is used unchecked.
    // The local controller hides the fixture's member of the same name.
    static AccessoryContainer* Container(engine::GameObject& bus, const std::string& id) {
        auto* controller = bus.GetComponentInChildren<VehicleAccessoryController>();
        const auto& map = controller->ContainerByID();
        const auto it = map.find(id);
        return it == map.end() ? nullptr : it->second.get();
    }

    // Returns the id of the accessory on the mount. An empty string means either that the mount is
    // empty or that it does not exist, so a test that must tell the two apart has to call
    // Container.
    static std::string Fitted(engine::GameObject& bus, const std::string& id) {
        AccessoryContainer* container = Container(bus, id);
        return container && container->SpawnedAccessory() ? container->SpawnedAccessory()->id : "";
    }

    /// Writes a PNG (alpha) or JPEG of the size under the storage folder and returns its path.
    std::string WriteImage(const std::string& name, int width, int height, bool png = true) {
        engine::Texture2D texture(width, height, engine::TextureFormat::RGBA32, false);
        texture.SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});
        // The format follows the png flag and not the name. Tests use this to write PNG data under
        // a name such as "livery/G1.gif".
        const auto bytes = png ? texture.EncodeToPNG() : texture.EncodeToJPG();
        return WriteBytes(name, std::string(bytes.begin(), bytes.end()));
    }

    // The name may hold subfolders: "horn/G1/Horn-001.wav" creates horn and G1 first. An existing
    // file is overwritten, which lets a test damage a copy it made earlier.
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const auto path = StorageFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        // Writing a std::string outputs its full length, so zero bytes inside image data do not
        // cut the file short.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    /// Copies a sound of the content under the storage folder.
    std::string CopySound(const std::string& resource, const std::string& name) {
        // The extension is added here, so the resource is given as the game names it, for example
        // "Sounds/Horn-02".
        const auto source = std::filesystem::path(BUSGAME_CONTENT_DIR) / (resource + ".wav");
        const auto path = StorageFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        // Without this option the copy throws when the destination already exists.
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        return path.string();
    }

    // Taken from the loaded scene and not owned by the fixture.
    GameController* controller = nullptr;
};
