#include "game/garage/mod/SurfaceVehicleParts.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"

namespace {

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
    collider->SetConvex(true);
}

const EditableClass& ColliderVehiclePart::EditableMembers() { return PartTable<ColliderVehiclePart>("ColliderVehiclePart"); }

void GlassVehiclePart::PrepareVehicleConstruction() { gameObject().SetLayer(1); }

const EditableClass& GlassVehiclePart::EditableMembers() { return PartTable<GlassVehiclePart>("GlassVehiclePart"); }

const EditableClass& GPSVehiclePart::EditableMembers() { return PartTable<GPSVehiclePart>("GPSVehiclePart"); }

const EditableClass& LampVehiclePart::EditableMembers() { return PartTable<LampVehiclePart>("LampVehiclePart"); }

const EditableClass& RainGlassVehiclePart::EditableMembers() {
    return PartTable<RainGlassVehiclePart>("RainGlassVehiclePart");
}
