// Vehicle data files from any bytes: loading never fails outward and always gives the three maps, and
// the data applied to a small model of every part class leaves each part with values it can hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/garage/mod/PointVehicleParts.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/VehicleData.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"

namespace {

using busgame::fuzz::Check;

// One object per part class, named as the seeds name them.
const char* const kModel[] = {"Body", "BodyCollider", "Wheel_FL", "Wheel_RR", "Door_F", "Mirror_L", "Wiper_L",
                              "Windscreen", "Windows", "GPS", "Lamp_City", "Needle_Speed", "Entry_F", "DriverView"};

bool KnownLevel(VehiclePart::LODType lod) {
    for (const auto& [name, value] : VehiclePart::LODTypes().enumerators)
        if (static_cast<int>(lod) == value) return true;
    return false;
}

void Apply(const VehicleData& data) {
    auto* root = engine::GameObject::Create("Model");
    for (const char* name : kModel) engine::GameObject::Create(name, &root->transform());
    root->ForEachInTree([&](engine::GameObject& object) {
        auto type = data.partTypes->find(object.name());
        const auto t = type == data.partTypes->end() ? VehiclePart::PartType::NotUsed : type->second;
        VehiclePart::AddPartComponentMatchedType(object, t)->partType = t;
    });
    for (VehiclePart* part : root->GetComponentsInChildren<VehiclePart>(true)) {
        auto group = data.parts->find(part->gameObject().name());
        if (group == data.parts->end() || !group->second) continue;
        group->second->LoadObjectFields(*part);
        // Collecting what was loaded works on any values, and every level read back is one of the names.
        EditableFieldGroup back;
        back.AddObjectFields(*part);
        Check(KnownLevel(part->lodType), "a loaded level of detail is a defined one");
        Check(back.enums.contains("partType") && back.enums.contains("lodType"), "every part collects its types");
        part->UpdateLodVisibility(true, 1, false);
    }
    engine::DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine engine([] {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        return options;
    }());
    const std::vector<std::uint8_t> bytes(data, data + size);
    auto loaded = VehicleData::Load(&bytes);
    Check(loaded != nullptr, "bytes always give data");
    Check(loaded->partTypes && loaded->parts && loaded->materials, "loaded data has all three maps");
    Apply(*loaded);
    return 0;
}
