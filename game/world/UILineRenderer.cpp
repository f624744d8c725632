/*
 * Rebuilds the line at each Draw. The old segments go first, so a call without a template or with
 * too few points leaves it empty.
 */
#include "game/world/UILineRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/GameController.hpp"
#include "game/world/LineFromImage.hpp"

void UILineRenderer::Clear() { GameController::ClearChildren(&gameObject(), true); }

void UILineRenderer::Draw(const std::vector<engine::Vector3>& points) {
    Clear();
    if (!segmentTemplate) {
        return;
    }
    // Four points give three segments; k + 1 keeps an empty list from wrapping round.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        engine::GameObject* segment = engine::Instantiate(*segmentTemplate, &transform());
        auto* line = segment->GetComponent<LineFromImage>();
        if (line == nullptr) {
            continue;
        }
        line->SetColor(color);
        line->SetSize(size);
        line->Draw(points[k], points[k + 1]);
    }
}
