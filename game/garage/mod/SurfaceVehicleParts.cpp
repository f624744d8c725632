/*
 * Each part sets up its own object when the vehicle is constructed, by changing its components,
 * layer or material or by registering it with the vehicle's lamps or wipers. None of them adds
 * editable members, so their tables differ from VehiclePart's only in the class name.
 */
#include "game/garage/mod/SurfaceVehicleParts.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shader.hpp"
#include "game/garage/mod/VehicleLamps.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/VehicleWipers.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

namespace {

// The static table exists once per C, which is what keeps the classes apart. The name counts only
// on the first call for a given C.
template <class C>
const EditableClass& PartTable(const char* name) {
    static const EditableClass table(name, &VehiclePart::EditableMembers());
    return table;
}

}  // namespace

void ColliderVehiclePart::PrepareVehicleConstruction() {
    auto* collider = gameObject().AddComponent<engine::MeshCollider>();
    // The collider takes the object's mesh, as a mesh collider added to a meshed object does.
    if (const auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
        collider->SetMesh(filter->sharedMesh->vertices(), filter->sharedMesh->triangles());
    // Reached with or without a mesh; an object lacking one still gets the collider, but no
    // vertices are passed to it.
    collider->SetConvex(true);
}

const EditableClass& ColliderVehiclePart::EditableMembers() { return PartTable<ColliderVehiclePart>("ColliderVehiclePart"); }

void GlassVehiclePart::PrepareVehicleConstruction() { gameObject().SetLayer(1); }

const EditableClass& GlassVehiclePart::EditableMembers() { return PartTable<GlassVehiclePart>("GlassVehiclePart"); }

void GPSVehiclePart::PrepareVehicleConstruction() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    const VehicleSettings* settings = VehicleSettings::I();
    if (!renderer || !settings) return;
    // A new material is made for each part, so setting its texture cannot alter a material that
    // other renderers share.
    auto screen = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    screen->SetMainTexture(settings->gpsTexture);
    renderer->SetSharedMaterial(screen);
}

const EditableClass& GPSVehiclePart::EditableMembers() { return PartTable<GPSVehiclePart>("GPSVehiclePart"); }

void LampVehiclePart::PrepareVehicleConstruction() {
    if (vehicle && vehicle->lamps) vehicle->lamps->RegisterLamp(&gameObject(), partType);
}

const EditableClass& LampVehiclePart::EditableMembers() { return PartTable<LampVehiclePart>("LampVehiclePart"); }

void RainGlassVehiclePart::PrepareVehicleConstruction() {
    if (vehicle && vehicle->wipers) vehicle->wipers->RegisterGlass(&gameObject());
}

const EditableClass& RainGlassVehiclePart::EditableMembers() {
    return PartTable<RainGlassVehiclePart>("RainGlassVehiclePart");
}
