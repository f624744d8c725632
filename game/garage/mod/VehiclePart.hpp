// Base of every mod-vehicle part: what the part is, when its mesh shows, and its construction hook.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/EditableEntity.hpp"

class ZVKVehicle;

/// A part sits on one scene object of a mod vehicle's model. It gets its vehicle and its editable values
/// when the vehicle is assembled; construction then calls PrepareVehicleConstruction once.
class VehiclePart : public EditableEntity {
public:
    enum class PartType : int {
        NotUsed = 0,
        Wheel = 1,
        Collider = 2,
        Door_Front = 3,
        Door_Rear = 4,
        Mirror_Left = 5,
        Mirror_Right = 6,
        Mirror_Center = 7,
        Wiper_Left = 8,
        Wiper_Right = 9,
        RainGlass = 10,
        SteeringWheel = 11,
        GPS = 12,
        Lamp_CityLight = 13,
        Lamp_Brake = 14,
        Lamp_Reverse_Front = 15,
        Lamp_Reverse_Back = 16,
        Lamp_Hazard_Front = 17,
        Lamp_Hazard_Rear = 18,
        Lamp_Turn_Left = 19,
        Lamp_Turn_Right = 20,
        Indicator_Fuel = 21,
        Indicator_Alarm = 22,
        Indicator_Parking = 23,
        Indicator_Doors = 24,
        Indicator_Light_Near = 25,
        Indicator_Light_Far = 26,
        Indicator_Turn_Left = 27,
        Indicator_Turn_Right = 28,
        Arrow_Speed = 29,
        Arrow_RPM = 30,
        Arrow_Fuel = 31,
        Glass = 32,
        PassengersEntryPoint_Front = 33,
        PassengersEntryPoint_Rear = 34,
    };
    enum class LODType : int {
        AlwaysVisible = 0,
        AlwaysHidden = 1,
        ExteriorHiRes = 100,
        ExteriorLowRes = 150,
        InteriorHiRes = 200,
        InteriorLowRes = 250,
        DriverHumanModel = 300,
    };
    /// The names by which the binary format records the enumerations.
    friend const char* EnumTypeName(PartType) { return "VehiclePart+PartType"; }
    friend const char* EnumTypeName(LODType) { return "VehiclePart+LODType"; }
    static const EditableEnumType& PartTypes();
    static const EditableEnumType& LODTypes();

    engine::Ref<ZVKVehicle> vehicle;
    PartType partType = PartType::NotUsed;
    LODType lodType = LODType::AlwaysVisible;
    /// The object's mesh renderer, found on first use.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// Set once the object proved to have no mesh renderer.
    bool rendererEmpty = false;

    /// Adds the part class of the type to the object and returns it; types without a class of their own
    /// (and numbers that are no type) give a plain VehiclePart.
    static VehiclePart* AddPartComponentMatchedType(engine::GameObject& object, PartType type);

    /// Shows or hides the mesh by lodType; isNetworkOpponent is not used.
    void UpdateLodVisibility(bool isExteriorCamera, int qualityLevel, bool isNetworkOpponent);
    /// Enables or disables the object's mesh renderer; nothing for an object without one.
    void SetMeshVisible(bool visible);

    virtual void PrepareVehicleConstruction() {}
    /// Re-applies the part's editable values.
    virtual void AfterAnyFieldEdited() {}
    virtual engine::Transform& GetEditableTransform() { return transform(); }

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
