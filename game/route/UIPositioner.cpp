/*
 * Copies the anchored position of each position rectangle to its target for the first preset whose
 * id matches, on request or from Update when testRepos is set; a pair lacking either rectangle is
 * skipped.
 */
#include "game/route/UIPositioner.hpp"

void UIPositioner::SetPosition(const std::string& id) {
    for (const PositionData& preset : positionDataList) {
        if (preset.id != id) {
            continue;
        }
        for (const PositionModel& move : preset.positions) {
            if (move.targetObj && move.positionObj) {
                move.targetObj->SetAnchoredPosition(move.positionObj->anchoredPosition());
            }
        }
        return;
    }
}

void UIPositioner::Update() {
    if (testRepos) {
        SetPosition(testPosStr);
        testRepos = false;
    }
}
