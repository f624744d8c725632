// Size wishes of an interface object for the layout group it sits in.
#pragma once

#include "engine/core/Behaviour.hpp"

namespace engine {

/// A value of -1 means "no wish" on that axis.
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
