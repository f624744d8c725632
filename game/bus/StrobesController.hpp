// One per bus: composes the strobe animation textures per bus state and drives every strobe material.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "game/bus/StrobeSystem.hpp"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine
class VehicleState;

/// All strobe lamps of one bus share this controller: one texture switch and one phase vector per
/// material clone and frame; pixels are composed only when a rebuild was requested (mounting, a colour
/// change), coalesced to one rebuild in the next frame.
class StrobesController : public engine::Behaviour {
public:
    struct MaterialClone {
        std::shared_ptr<engine::Material> source;
        std::shared_ptr<engine::Material> clone;
    };
    /// Phase cycles per second of game time: the animation runs once every 5 s.
    static constexpr float speed = 0.2f;

    std::unique_ptr<StrobeSystem> strobeSystem;
    std::vector<MaterialClone> materials;
    /// The IDLE state's texture.
    std::shared_ptr<engine::Texture2D> animationTexture;
    bool triggerRebuildMatrials = false;
    bool triggerRebuildAniamtionTextures = false;
    bool isOn = true;

    /// The controller that `component` reaches: for a bus's visual effects the first one on or below its
    /// object, for anything else on its object or a parent; failing that one is added beside the
    /// accessory controller found the same way. nullptr when neither exists.
    static StrobesController* SetupController(engine::Component& component);

    bool isEmpty() const { return materials.empty(); }
    void RebuildMaterials() { triggerRebuildMatrials = true; }
    void RebuildAnimationTexture() { triggerRebuildAniamtionTextures = true; }
    void SetStateAnimation(StrobesAnimationData::BusState state);
    /// Switching on always returns to the idle animation.
    void SetEnabledState(bool on);
    /// While off the strobes' off texture is shown instead; none shows the idle texture.
    void SetAnimationTexture(std::shared_ptr<engine::Texture2D> texture);
    /// The texture the strobe materials show now.
    std::shared_ptr<engine::Texture2D> shownTexture() const { return shown_; }
    static std::shared_ptr<engine::Texture2D> CreateNewAnimationTexture();
    /// Replaces the block of dst at column x, row 0, of src's size with c1 x red + c2 x green + c3 x blue
    /// of src, channel by channel (src's alpha unused). The part of the block outside dst is skipped.
    static void CopyTexture(const engine::Texture2D& src, engine::Texture2D& dst, int x, engine::Color c1,
                            engine::Color c2, engine::Color c3);
    static void CopyTextureFull(const engine::Texture2D& src, engine::Texture2D& dst);
    void ClearMaterials();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RebuildMaterialsNow();
    void RebuildAnimationsNow();
    std::shared_ptr<engine::Texture2D> shown_;
};

/// Shortcuts that do nothing without a controller.
class StobesControllerUtil {
public:
    /// LEFT_SIGNAL, RIGHT_SIGNAL or REAR_GEAR for the left, right and reverse signals when on; IDLE otherwise.
    static void SetStateIfNotNULL(StrobesController* strobes, VehicleState* vehicleState, bool isOn);
    /// `opened`: the doors were open before the toggle; opening shows DOORS_OPENED, closing IDLE.
    static void SetDoorIfNotNULL(StrobesController* strobes, bool opened);
    static void SetEnabledStateIfNotNull(StrobesController* strobes, bool isOn);
};
