#include "game/garage/mod/MirrorVehiclePart.hpp"

const std::vector<MODButtonMethod>& MirrorVehiclePart::ButtonMethods() {
    static const std::vector<MODButtonMethod> buttons{{"Center camera on surface"}};
    return buttons;
}

const EditableClass& MirrorVehiclePart::EditableMembers() {
    using C = MirrorVehiclePart;
    static const EditableClass table = EditableTable<C>("MirrorVehiclePart", &VehiclePart::EditableMembers())
                                           .Field("cameraPosition", &C::cameraPosition)
                                           .Field("cameraRotation", &C::cameraRotation)
                                           .Build();
    return table;
}
