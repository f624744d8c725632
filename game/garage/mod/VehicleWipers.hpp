// The wipers of a mod vehicle: two arms moved through strokes, and the rain drops on the windscreen
// added while it rains and dried along the path the arms swept.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/render/Material.hpp"
#include "game/garage/mod/TransformAnimator.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class VehicleWipers : public VehiclePart {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }
    /// Above 0: the wipers rest 1 s after each stroke.
    float pause = 0.0f;
    /// Stroke progress per second; a stroke takes 1 / speed seconds.
    float speed = 0.5f;
    /// Time spent in the current rest.
    float delay = 0.0f;
    /// Progress of the current stroke, 0 to 1.
    float delta = 0.0f;
    /// Positions of the arms, and at the previous drying step.
    float leftDelta = 0.0f;
    float rightDelta = 0.0f;
    float prevLeftDelta = 0.0f;
    float prevRightDelta = 0.0f;
    bool rainIsOn = false;
    /// Index of the drop pattern.
    int rainForce = 0;
    float dryForce = 0.005f;
    /// Seconds between two drop steps.
    float dropsInterval = 0.05f;

    /// This vehicle's own copy of the settings' drop material, made on first use (none without one).
    std::shared_ptr<engine::Material> rainDropMaterialCopy();

    /// Every material slot of every mesh renderer under the object (inactive ones too) gets the glass.
    void RegisterGlass(engine::GameObject* object);
    /// The left or right arm follows its position; other types do nothing.
    void RegisterWiper(TransformAnimator& animator, PartType type);
    /// Orders two numbers so that the first is not the greater; nothing calls it.
    static void SwapMinMax(float& a, float& b);

    void Start() override;
    void OnDestroy() override;

    bool IsPredefined() const override { return true; }
    bool HaveMaterials() const override { return true; }
    std::vector<std::shared_ptr<engine::Material>> GetMaterials() const override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    engine::Routine Strokes();
    engine::Routine Drops();
    engine::Routine Drying();
    bool isOn_ = false;
    std::shared_ptr<engine::Material> copy_;
};
