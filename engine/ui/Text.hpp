// A text widget: the string shown, its font size, alignment and rich-text tags.
#pragma once

#include <string>

#include "engine/core/TreeRevision.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// With supportRichText the text may carry tags such as <size=20>, <color=#ff0000>, <b> and
/// <sprite name="N">; PlainText() gives what a reader sees without them.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        text_ = std::move(text);
        TreeRevision::Note();
    }

    /// The text without its rich-text tags (every "<...>"), or unchanged when rich text is off.
    std::string PlainText() const;

    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    /// Font asset name; empty for the default font.
    std::string font;

private:
    std::string text_;
};

}  // namespace engine
