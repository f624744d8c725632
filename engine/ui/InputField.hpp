// A one-line text entry: the typed text, a length limit and end-of-editing notice.
#pragma once

#include <string>

#include "engine/core/Ref.hpp"
#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Text;
class Graphic;

/// SetText is what typing does: the text is cut to characterLimit (0: no limit, counted in UTF-8 code
/// points) and onValueChanged runs when it really changes. Editing ends with DeactivateInputField, which
/// runs onEndEdit with the text when the field was being edited.
class InputField : public Selectable {
public:
    InputField() = default;
    /// Copies the authored state; listeners and focus are not copied.
    InputField(const InputField& other);

    int characterLimit = 0;
    /// Shows the text (kept in step with it).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;

    ActionEvent<std::string> onValueChanged;
    ActionEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    /// Starts editing (when the field can be operated).
    void ActivateInputField();
    /// Ends editing and runs onEndEdit; nothing when not editing.
    void DeactivateInputField();
    bool isFocused() const { return focused_; }

    void OnDisable() override;

private:
    void Set(std::string text, bool notify);

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
