// The rear-view mirrors of a mod vehicle: each surface shows its own camera's picture, and the wanted
// mirrors are rendered in turn, one camera per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class VehicleMirrors : public engine::Behaviour {
public:
    /// Which mirrors are wanted; forceNotRender renders none.
    struct Enabled {
        bool left = true;
        bool center = true;
        bool right = true;
        bool forceNotRender = false;
        Enabled() = default;
        explicit Enabled(bool initial) : left(initial), center(initial), right(initial) {}
        bool operator==(const Enabled&) const = default;
    };

    /// One mirror: its camera renders into buffer, which material shows on the surface.
    struct Mirror {
        std::shared_ptr<engine::Material> material;
        std::shared_ptr<engine::RenderTexture> buffer;
        engine::Ref<engine::Camera> camera;
        VehiclePart::PartType type = VehiclePart::PartType::Mirror_Left;

        /// Makes the material and the square buffer (bufferSize pixels, 16-bit depth), links and clears them.
        Mirror();
        /// Opaque black, colour and depth.
        void ClearBuffer();
        /// Destroys the camera's object; the buffer and material go with the last reference.
        void Clear();
    };

    Enabled enabledMirrors{true};
    Enabled lastEnabled{true};
    /// In registration order.
    std::vector<std::shared_ptr<Mirror>> mirrors;

    /// Makes a mirror for a surface: its camera under the vehicle, and its material on every material
    /// slot of every mesh renderer under the surface (inactive ones too).
    std::shared_ptr<Mirror> RegisterMirror(engine::GameObject* object, VehiclePart::PartType type);
    /// A camera object "<surface>_mirror" at the vehicle's origin with the settings' camera values.
    engine::Camera* CreateMirrorCamera(engine::GameObject* surfaceObject);
    /// The given material or buffer, or a new one made as for a mirror; nothing calls them.
    static std::shared_ptr<engine::Material> CreateMirrorMaterial(std::shared_ptr<engine::Material> material,
                                                                  std::shared_ptr<engine::RenderTexture> buffer);
    static std::shared_ptr<engine::RenderTexture> CreateMirrorBuffer(std::shared_ptr<engine::RenderTexture> texture);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RenderInTurn();
    bool Wanted(const Mirror& mirror) const;
};
