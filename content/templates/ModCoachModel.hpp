// The sample mod-vehicle model (a coach whose pieces are named for a vehicle data file) and the
// engine sound sets that mod vehicles choose by name.
#pragma once

namespace engine {
class GameObject;
}

class ModCoachModel {
public:
    /// The template path of the coach model.
    static constexpr const char* kTemplate = "ModVehicles/Coach";
    /// The name of the texture on the body that a livery replaces.
    static constexpr const char* kLiveryTextureName = "coach_livery";
    /// The coach: 12 m long, 2.5 m wide, z forward, y up, its wheels on the ground at y = 0.
    static constexpr float kLength = 12.0f;
    static constexpr float kWidth = 2.5f;

    /// Builds the model's pieces under `root`: only meshes, materials and names, no vehicle parts.
    static void Build(engine::GameObject& root);
    /// Registers the model and the engine sound sets "EngineSounds/coach" and "EngineSounds/city", each
    /// with its "_int" variant.
    static void Register();
};
