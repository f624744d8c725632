// Moves interface rectangles to named layouts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

/// Each preset moves its target rectangles onto the anchored positions of its position rectangles.
class UIPositioner : public engine::Behaviour {
public:
    struct PositionModel {
        engine::Ref<engine::RectTransform> targetObj;
        engine::Ref<engine::RectTransform> positionObj;
    };
    struct PositionData {
        std::string id;
        std::vector<PositionModel> positions;
    };

    std::vector<PositionData> positionDataList;
    /// Developer switch: applies `testPosStr` once in the next frame.
    bool testRepos = false;
    std::string testPosStr;

    /// Applies the first preset named `id`; an unknown id changes nothing.
    void SetPosition(const std::string& id);

    void Update() override;
};
