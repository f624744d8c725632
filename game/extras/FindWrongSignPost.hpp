// Finds the sign posts of the loaded scenes whose labels were left at the placeholder "New Text".
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}  // namespace engine

class FindWrongSignPost : public engine::Behaviour {
public:
    static constexpr const char* kPlaceholder = "New Text";
    /// Each unfinished sign once, in the order found.
    std::vector<engine::Ref<engine::GameObject>> wrongSign;

    void OnEnable() override;
};
