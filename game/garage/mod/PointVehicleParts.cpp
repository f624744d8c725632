/*
 * Offers the placement of point parts as editable properties that read and write the object's own
 * transform. The parts keep no copy of it, so a getter reports where the object is now and a
 * setter moves it at once.
 */
#include "game/garage/mod/PointVehicleParts.hpp"

#include "engine/core/Transform.hpp"

engine::Vector3 DoorStairPointVehiclePart::localPosition() const { return transform().localPosition(); }

void DoorStairPointVehiclePart::SetLocalPosition(engine::Vector3 position) { transform().SetLocalPosition(position); }

const EditableClass& DoorStairPointVehiclePart::EditableMembers() {
    using C = DoorStairPointVehiclePart;
    // The flag is a plain field, but the position goes through its setter, so loading a stored
    // value moves the object as well.
    static const EditableClass table = EditableTable<C>("DoorStairPointVehiclePart", &VehiclePart::EditableMembers())
                                           .Field("use", &C::use)
                                           .Property("localPosition", &C::localPosition, &C::SetLocalPosition)
                                           .Build();
    return table;
}

engine::Vector3 DriverViewPointVehiclePart::localPosition() const { return transform().localPosition(); }

void DriverViewPointVehiclePart::SetLocalPosition(engine::Vector3 position) { transform().SetLocalPosition(position); }

// The angles come from the transform, not from the last value set: after setting -90 degrees, this
// reads 270.
engine::Vector3 DriverViewPointVehiclePart::localRotation() const { return transform().localEulerAngles(); }

void DriverViewPointVehiclePart::SetLocalRotation(engine::Vector3 degrees) { transform().SetLocalEulerAngles(degrees); }

const EditableClass& DriverViewPointVehiclePart::EditableMembers() {
    using C = DriverViewPointVehiclePart;
    static const EditableClass table = EditableTable<C>("DriverViewPointVehiclePart", &VehiclePart::EditableMembers())
                                           .Property("localPosition", &C::localPosition, &C::SetLocalPosition)
                                           .Property("localRotation", &C::localRotation, &C::SetLocalRotation)
                                           .Build();
    return table;
}
