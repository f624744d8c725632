// One message bubble beside the floating chat button: it slides in, lives a while and collapses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class RectTransform;
class Text;
class Tween;
}  // namespace engine

/// A bubble lives `timeToDestroy` seconds, then collapses to no height over 0.5 s and destroys itself.
class FloatingContent : public engine::Behaviour {
public:
    static constexpr float kCollapseSeconds = 0.5f;
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::Text> TextContent;
    /// The part that slides in.
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::RectTransform> rectTransform;
    float timeToDestroy = 0.0f;
    /// Told when the bubble is destroyed.
    std::function<void(FloatingContent&)> OnContentDestroy;
    engine::RoutineHandle SelfDestroyRoutine;
    bool isDestroying = false;

    void Awake() override;
    void OnDestroy() override;

    /// Starts the life timer.
    void Init(float lifeTime);
    /// Starts the collapse at once, unless it has begun.
    void DestroySelf();
    /// Puts the container `xOffset` further out and slides it in from twice that to x 0.
    void AnimateContainer(float xOffset);
    void SetContent(const std::string& text);

private:
    engine::Routine LifeTimer();
    engine::Routine Collapse();

    std::shared_ptr<engine::Tween> collapseTween_;
};
