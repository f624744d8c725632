/*
 * Turns a part's type into a component and its level-of-detail type into mesh visibility, and
 * lists both enumerations by name and number for the editable tables. AddPartComponentMatchedType
 * picks the class, UpdateLodVisibility decides whether the mesh shows, and SetMeshVisible carries
 * that out on a renderer it looks up once. The table from EditableMembers is the base that tables
 * of derived parts extend.
 */
#include "game/garage/mod/VehiclePart.hpp"

#include "engine/core/GameObject.hpp"
#include "game/garage/mod/PointVehicleParts.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/MirrorVehiclePart.hpp"
#include "game/garage/mod/VehicleSteeringWheel.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"

const EditableEnumType& VehiclePart::PartTypes() {
    // The names and numbers repeat the PartType enumeration by hand, so a new type has to be added
    // in both places. The string before them is the same one that EnumTypeName returns.
    static const EditableEnumType type{
        "VehiclePart+PartType",
        {{"NotUsed", 0}, {"Wheel", 1}, {"Collider", 2}, {"Door_Front", 3}, {"Door_Rear", 4},
         {"Mirror_Left", 5}, {"Mirror_Right", 6}, {"Mirror_Center", 7}, {"Wiper_Left", 8}, {"Wiper_Right", 9},
         {"RainGlass", 10}, {"SteeringWheel", 11}, {"GPS", 12}, {"Lamp_CityLight", 13}, {"Lamp_Brake", 14},
         {"Lamp_Reverse_Front", 15}, {"Lamp_Reverse_Back", 16}, {"Lamp_Hazard_Front", 17},
         {"Lamp_Hazard_Rear", 18}, {"Lamp_Turn_Left", 19}, {"Lamp_Turn_Right", 20}, {"Indicator_Fuel", 21},
         {"Indicator_Alarm", 22}, {"Indicator_Parking", 23}, {"Indicator_Doors", 24},
         {"Indicator_Light_Near", 25}, {"Indicator_Light_Far", 26}, {"Indicator_Turn_Left", 27},
         {"Indicator_Turn_Right", 28}, {"Arrow_Speed", 29}, {"Arrow_RPM", 30}, {"Arrow_Fuel", 31},
         {"Glass", 32}, {"PassengersEntryPoint_Front", 33}, {"PassengersEntryPoint_Rear", 34}}};
    return type;
}

const EditableEnumType& VehiclePart::LODTypes() {
    // The numbers have gaps, so a value cannot serve as an index into this list: ExteriorLowRes is
    // the fourth entry but has the number 150.
    static const EditableEnumType type{"VehiclePart+LODType",
                                       {{"AlwaysVisible", 0}, {"AlwaysHidden", 1}, {"ExteriorHiRes", 100},
                                        {"ExteriorLowRes", 150}, {"InteriorHiRes", 200}, {"InteriorLowRes", 250},
                                        {"DriverHumanModel", 300}}};
    return type;
}

const EditableClass& VehiclePart::EditableMembers() {
    // The enumeration tables are function-local statics made on first call, so they exist by the
    // time this table refers to them, whatever the order of use. AfterAnyFieldEdited is virtual,
    // so a call through the pointer given here reaches the override of the actual part class.
    static const EditableClass table = EditableTable<VehiclePart>("VehiclePart", &EditableEntity::EditableMembers())
                                           .EnumField("partType", &VehiclePart::partType, PartTypes())
                                           .EnumField("lodType", &VehiclePart::lodType, LODTypes())
                                           .AfterAnyFieldEdited(&VehiclePart::AfterAnyFieldEdited)
                                           .Build();
    return table;
}

// The type only chooses the class and is not stored in the new part here. Several types share a
// class, such as the three mirrors, so partType has to be set separately to tell them apart.
VehiclePart* VehiclePart::AddPartComponentMatchedType(engine::GameObject& object, PartType type) {
    switch (type) {
        case PartType::Wheel: return object.AddComponent<WheelVehiclePart>();
        case PartType::Collider: return object.AddComponent<ColliderVehiclePart>();
        case PartType::Door_Front:
        case PartType::Door_Rear: return object.AddComponent<DoorVehiclePart>();
        case PartType::Mirror_Left:
        case PartType::Mirror_Right:
        case PartType::Mirror_Center: return object.AddComponent<MirrorVehiclePart>();
        case PartType::Wiper_Left:
        case PartType::Wiper_Right: return object.AddComponent<WiperVehiclePart>();
        case PartType::RainGlass: return object.AddComponent<RainGlassVehiclePart>();
        case PartType::SteeringWheel: return object.AddComponent<VehicleSteeringWheel>();
        case PartType::GPS: return object.AddComponent<GPSVehiclePart>();
        case PartType::Lamp_CityLight:
        case PartType::Lamp_Brake:
        case PartType::Lamp_Reverse_Front:
        case PartType::Lamp_Reverse_Back:
        case PartType::Lamp_Hazard_Front:
        case PartType::Lamp_Hazard_Rear:
        case PartType::Lamp_Turn_Left:
        case PartType::Lamp_Turn_Right:
        case PartType::Indicator_Fuel:
        case PartType::Indicator_Alarm:
        case PartType::Indicator_Parking:
        case PartType::Indicator_Doors:
        case PartType::Indicator_Light_Near:
        case PartType::Indicator_Light_Far:
        case PartType::Indicator_Turn_Left:
        case PartType::Indicator_Turn_Right: return object.AddComponent<LampVehiclePart>();
        case PartType::Arrow_Speed:
        case PartType::Arrow_RPM:
        case PartType::Arrow_Fuel: return object.AddComponent<IndicatorArrowVehiclePart>();
        case PartType::Glass: return object.AddComponent<GlassVehiclePart>();
        // NotUsed and the two passenger entry points end up here.
        default: return object.AddComponent<VehiclePart>();
    }
}

void VehiclePart::UpdateLodVisibility(bool isExteriorCamera, int qualityLevel, bool /*isNetworkOpponent*/) {
    // Only DriverHumanModel depends on the camera; the exterior and interior types follow quality
    // alone. At level 1 the HiRes meshes show and the LowRes ones hide, at 0 the reverse, and any
    // other level hides both.
    switch (lodType) {
        case LODType::AlwaysVisible: SetMeshVisible(true); return;
        case LODType::AlwaysHidden: SetMeshVisible(false); return;
        case LODType::ExteriorHiRes:
        case LODType::InteriorHiRes: SetMeshVisible(qualityLevel == 1); return;
        case LODType::ExteriorLowRes:
        case LODType::InteriorLowRes: SetMeshVisible(qualityLevel == 0); return;
        case LODType::DriverHumanModel: SetMeshVisible(isExteriorCamera); return;
    }
    // A level read from a file that names no type leaves the mesh as it is.
}

void VehiclePart::SetMeshVisible(bool visible) {
    // The failed search is remembered as well, so a part without a mesh does not search again on
    // each visibility update. A renderer added after that goes unnoticed until rendererEmpty is
    // reset.
    if (rendererEmpty) return;
    if (!meshRenderer) {
        meshRenderer = GetComponent<engine::MeshRenderer>();
        if (!meshRenderer) {
            rendererEmpty = true;
            return;
        }
    }
    meshRenderer->SetEnabled(visible);
}
