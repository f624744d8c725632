// The parts that turn their object into a surface of the vehicle: its collider, glass, the navigation
// screen, lamps and the rain-washed windscreen.
#pragma once

#include "game/garage/mod/VehiclePart.hpp"

/// The vehicle's body collider: a convex mesh collider made from the object's mesh.
class ColliderVehiclePart : public VehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// Glass goes on layer 1, which the vehicle's cameras see through.
class GlassVehiclePart : public VehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// The navigation display: its renderer shows the settings' navigation screen, unlit.
class GPSVehiclePart : public VehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// A lamp or a dashboard indicator, switched by the vehicle's lamps under its part type.
class LampVehiclePart : public VehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// The windscreen that rain falls on and the wipers clear.
class RainGlassVehiclePart : public VehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
