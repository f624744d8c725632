// The menu scene's showroom: the cameras that show the bus preview, the floor it stands on and its light.
#pragma once

namespace engine {
class GameObject;
}

class ShowroomStage {
public:
    /// Turns `showroom` (carrying the CameraPanRotation) into the menu scene's main camera looking at
    /// `preview`, which the drag turns; adds a second camera for transparent effects that keeps the
    /// main camera's clipping planes, the floor and the light.
    static void Build(engine::GameObject& showroom, engine::GameObject& preview);

    static constexpr const char* kRigName = "ShowroomRig";
    static constexpr const char* kEffectsCameraName = "TransparentFXCamera";
};
