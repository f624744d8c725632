// A list control for long lists: a few row buttons are made once and show whichever models are in view.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/ActionEvent.hpp"

namespace engine {

class Button;
class Text;

/// What one row shows and stands for.
struct RecyclingListModel {
    std::string Label;
    std::string Id;
};

/// One reused row button; its model changes as the list scrolls.
class RecyclingListRow : public Behaviour {
public:
    Ref<Button> button;
    Ref<Text> label;
    RecyclingListModel model;
    /// The model's place in the list.
    int index = -1;
};

/// Rows are made under the view's object ("Row0", "Row1", ...: a Button with a child Text "Text") when
/// models are first set, at most `poolSize` of them; scrolling rebinds them to other models. A row with no
/// model in view is deactivated.
class RecyclingListView : public Behaviour {
public:
    int poolSize = 6;
    /// Told with the clicked row; its model gives the row's label and id.
    ActionEvent<RecyclingListRow&> onRowClicked;

    /// Shows the models in order from the top of the list.
    void SetModels(std::vector<RecyclingListModel> models);
    const std::vector<RecyclingListModel>& models() const { return models_; }
    /// Puts the model at `first` (clamped to the list) in the top row.
    void ScrollTo(int first);
    int firstVisible() const { return first_; }
    /// The rows that show a model, top first.
    std::vector<RecyclingListRow*> visibleRows() const;

private:
    void MakeRows();
    void Bind();

    std::vector<RecyclingListModel> models_;
    std::vector<Ref<RecyclingListRow>> rows_;
    int first_ = 0;
};

}  // namespace engine
