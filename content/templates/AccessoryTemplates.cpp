/*
 * Registers builders under "Accessory/" paths and assembles the models from boxes and cylinders.
 * Register binds an id to a builder through Add; when the template is built, the builder gets the
 * root object and hangs parts on it with Part. The strobe, tyre and rim builders also add a game
 * component to the root and hand it what they made.
 */
#include "content/templates/AccessoryTemplates.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/bus/Strobe.hpp"
#include "game/core/TagManager.hpp"
#include "game/garage/WheelAccessories.hpp"

namespace {

// Wheel positions of the bus models, in the order of their physics wheels.
constexpr std::array<std::array<float, 3>, 4> kWheels{{{-1.0f, 1.0f, 3.5f}, {1.0f, 1.0f, 3.5f},
                                                        {-1.0f, 1.0f, -3.5f}, {1.0f, 1.0f, -3.5f}}};

// Writes into the part's shared material, so it relies on Part having given this part a material
// of its own. A part without a mesh renderer is left as it is.
void Tint(engine::GameObject& part, engine::Color color) {
    if (auto* renderer = part.GetComponent<engine::MeshRenderer>()) renderer->sharedMaterial()->SetColor(color);
}

engine::GameObject* Coloured(engine::GameObject& parent, const char* name, float sx, float sy, float sz, float x,
                             float y, float z) {
    engine::GameObject* part = AccessoryTemplates::Part(parent, name, false, sx, sy, sz, x, y, z);
    part->SetTag(TagManager::AccessoryObject);
    return part;
}

void BuildVisor(engine::GameObject& root, bool lettered) {
    Coloured(root, "Visor", 2.4f, 0.35f, 0.25f, 0.0f, 0.0f, 0.0f);
    if (!lettered) return;
    engine::GameObject* text = engine::GameObject::Create("Lettering", &root.transform());
    // The visor is 0.25 deep, so its front face is at z = 0.125 and the lettering stands 0.015
    // ahead of it.
    text->transform().SetLocalPosition({0.0f, 0.0f, 0.14f});
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->characterSize = 0.05f;
    mesh->SetText("");
}

void BuildStrobe(engine::GameObject& root) {
    Tint(*AccessoryTemplates::Part(root, "Bar", false, 1.6f, 0.12f, 0.25f, 0.0f, 0.0f, 0.0f), {0.1f, 0.1f, 0.1f, 1.0f});
    Tint(*AccessoryTemplates::Part(root, "LampLeft", false, 0.5f, 0.14f, 0.2f, -0.5f, 0.05f, 0.0f), {1, 0, 0, 1});
    Tint(*AccessoryTemplates::Part(root, "LampRight", false, 0.5f, 0.14f, 0.2f, 0.5f, 0.05f, 0.0f), {0, 0, 1, 1});
    auto* strobe = root.AddComponent<Strobe>();
    strobe->groupId = StrobeSystem::GroupId::FrontMain;
    // The bar's flash over the strobes' phase (rows are time): its first colour flashes twice, then
    // the second, then the third, each third of the bar in turn.
    const int width = StrobeSystem::GetGropTextureSize(strobe->groupId);
    auto texture = std::make_shared<engine::Texture2D>(width, 128, engine::TextureFormat::RGBA32, false);
    for (int row = 0; row < 128; ++row) {
        // The 128 rows make eight beats of 16 rows, lit in the first 8 rows and dark in the rest:
        // row 40 is in beat 2 but dark, since 40 % 16 is 8.
        const int beat = row / 16;
        const bool lit = row % 16 < 8;
        const engine::Color channel = beat < 4 ? engine::Color{1, 0, 0, 1}
                                      : beat < 6 ? engine::Color{0, 1, 0, 1}
                                                 : engine::Color{0, 0, 1, 1};
        for (int column = 0; column < width; ++column) {
            // Scales the column to a third of the bar: with a width of 12, columns 0 to 3 give 0,
            // 4 to 7 give 1 and 8 to 11 give 2.
            const bool lamp = column * 3 / std::max(width, 1) == beat % 3;
            texture->SetPixel(column, row, lit && lamp ? channel : engine::Color{0, 0, 0, 0});
        }
    }
    texture->Apply();
    strobe->animationTex = texture;
    // Names one of the colour presets listed in BusModel::RegisterStrobeData, so the two spellings
    // must agree.
    strobe->defaultColor = "Red Green Blue";
}

void BuildTyres(engine::GameObject& root) {
    auto* tyres = root.AddComponent<TireObject>();
    for (std::size_t i = 0; i < kWheels.size(); ++i) {
        const auto& w = kWheels[i];
        engine::GameObject* tyre = AccessoryTemplates::Part(root, ("Tyre" + std::to_string(i)).c_str(), true, 1.0f,
                                                            0.35f, 1.0f, w[0], w[1], w[2]);
        tyre->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        Tint(*tyre, {0.08f, 0.08f, 0.08f, 1.0f});
        tyres->tires.emplace_back(tyre);
        // The cap is a child of the scaled tyre, so its numbers are multiplied by the tyre's: its
        // thickness becomes 0.05 x 0.35 = 0.0175.
        engine::GameObject* cap = AccessoryTemplates::Part(*tyre, "Hubcap", true, 0.5f, 0.05f, 0.5f, 0, 0.2f, 0);
        tyres->toggleParts.emplace_back(cap);
    }
}

// The width is the cylinder's length before it is turned on its side. Against the tyres' 0.35, a
// rim of 0.3 stays within the tyre and one of 0.42 stands out by 0.035 on either side.
void BuildRims(engine::GameObject& root, float width) {
    auto* rims = root.AddComponent<VelgObject>();
    for (std::size_t i = 0; i < kWheels.size(); ++i) {
        const auto& w = kWheels[i];
        engine::GameObject* rim = AccessoryTemplates::Part(root, ("Rim" + std::to_string(i)).c_str(), true, 0.6f,
                                                           width, 0.6f, w[0], w[1], w[2]);
        rim->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        Tint(*rim, {0.75f, 0.75f, 0.78f, 1.0f});
        rims->velgs.emplace_back(rim);
    }
}

// Takes a plain function pointer, so a builder must be a function or a lambda without captures.
// The registered lambda copies that pointer and stays valid after Register returns.
void Add(const char* id, void (*build)(engine::GameObject&)) {
    engine::Resources::RegisterTemplate(std::string("Accessory/") + id, [build](engine::GameObject& root) { build(root); });
}

}  // namespace

engine::GameObject* AccessoryTemplates::Part(engine::GameObject& parent, const char* name, bool cylinder, float sx,
                                             float sy, float sz, float x, float y, float z) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent.transform());
    part->transform().SetLocalPosition({x, y, z});
    // Both meshes measure 1 unit along each axis, so the scale is the size: the mast of X1 is 0.05
    // across and 0.8 tall, and centred at y = 0.4 it stands on y = 0.
    part->AddComponent<engine::MeshFilter>()->sharedMesh =
        cylinder ? engine::Mesh::Cylinder(0.5f, 1.0f, 16) : engine::Mesh::Box({1.0f, 1.0f, 1.0f});
    part->transform().SetLocalScale({sx, sy, sz});
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::FromShaderName("Standard"));
    return part;
}

void AccessoryTemplates::Register() {
    Add("X1", [](engine::GameObject& root) {
        Part(root, "Mast", true, 0.05f, 0.8f, 0.05f, 0.0f, 0.4f, 0.0f);
        Part(root, "Foot", false, 0.2f, 0.05f, 0.2f, 0.0f, 0.0f, 0.0f);
    });
    Add("X2", [](engine::GameObject& root) {
        Part(root, "Trumpet1", true, 0.12f, 0.6f, 0.12f, -0.15f, 0.1f, 0.0f);
        Part(root, "Trumpet2", true, 0.12f, 0.8f, 0.12f, 0.15f, 0.1f, 0.0f);
        Part(root, "Mount", false, 0.5f, 0.08f, 0.2f, 0.0f, 0.0f, 0.0f);
    });
    Add("Y1", [](engine::GameObject& root) { BuildVisor(root, false); });
    Add("Y2", [](engine::GameObject& root) { BuildVisor(root, true); });
    Add("S1", BuildStrobe);
    Add("T1", BuildTyres);
    Add("V1", [](engine::GameObject& root) { BuildRims(root, 0.3f); });
    Add("V2", [](engine::GameObject& root) { BuildRims(root, 0.42f); });
}
