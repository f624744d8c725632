/*
 * Shows a long list through a small pool of rows. SetModels stores the models, tops up the pool
 * and binds; ScrollTo only moves first_ and binds again. Clicks on a row's button are passed on
 * through onRowClicked with the row, whose model is the one bound at that moment.
 */
#include "engine/ui/RecyclingListView.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RecyclingListView::SetModels(std::vector<RecyclingListModel> models) {
    models_ = std::move(models);
    first_ = 0;
    MakeRows();
    Bind();
}

void RecyclingListView::ScrollTo(int first) {
    // The last start that still fills the rows: 20 models in 6 rows give 14, so ScrollTo(18) stops
    // at 14. With fewer models than rows it is 0.
    const int last = std::max(0, static_cast<int>(models_.size()) - static_cast<int>(rows_.size()));
    first_ = std::clamp(first, 0, last);
    Bind();
}

std::vector<RecyclingListRow*> RecyclingListView::visibleRows() const {
    std::vector<RecyclingListRow*> out;
    for (const auto& row : rows_) {
        if (row && row->index >= 0) out.push_back(row.get());
    }
    return out;
}

void RecyclingListView::MakeRows() {
    // Only adds rows: a smaller poolSize set later removes none.
    while (static_cast<int>(rows_.size()) < poolSize) {
        GameObject* object = GameObject::Create("Row" + std::to_string(rows_.size()), &transform());
        object->AddComponent<RectTransform>();
        auto* image = object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        button->targetGraphic = image;
        GameObject* text = GameObject::Create("Text", &object->transform());
        text->AddComponent<RectTransform>();
        auto* row = object->AddComponent<RecyclingListRow>();
        row->button = Ref<Button>(button);
        row->label = Ref<Text>(text->AddComponent<Text>());
        // The listener holds Refs and tests both before use, as the button may outlive the view.
        const Ref<RecyclingListView> self(this);
        const Ref<RecyclingListRow> clicked(row);
        button->onClick.AddListener([self, clicked] {
            if (self && clicked) self->onRowClicked.Invoke(*clicked);
        });
        rows_.emplace_back(row);
    }
}

void RecyclingListView::Bind() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RecyclingListRow* row = rows_[i].get();
        if (row == nullptr) continue;
        const std::size_t index = static_cast<std::size_t>(first_) + i;
        const bool shown = index < models_.size();
        // visibleRows picks rows by this index, so -1 keeps the unused ones out.
        row->index = shown ? static_cast<int>(index) : -1;
        row->model = shown ? models_[index] : RecyclingListModel{};
        if (row->label) row->label->SetText(row->model.Label);
        row->gameObject().SetActive(shown);
    }
}

}  // namespace engine
