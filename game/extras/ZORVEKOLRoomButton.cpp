/*
 * Hooks the row's button up at start; OnClick is read at click time, so it may be set later.
 */
#include "game/extras/ZORVEKOLRoomButton.hpp"

#include "engine/ui/Button.hpp"

void ZORVEKOLRoomButton::Start() {
    if (!button) return;
    button->onClick.AddListener([self = engine::Ref<ZORVEKOLRoomButton>(this)] {
        if (self && self->OnClick) self->OnClick(*self);
    });
}
