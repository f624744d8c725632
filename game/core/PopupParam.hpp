// A popup request (title, message, buttons, close cross, check box) and its buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

/// Kind of a popup; carried with the request, not read by the popup page.
enum class PopupMode {
    Error = 0,
    Notification = 1,
};

/// One popup button.
class PopupAction {
public:
    /// An icon on a button: a sprite of the popup's sprite bank, placed in interface units.
    struct ButtonImage {
        std::string spriteName;
        engine::Vector2 size;      ///< width and height
        engine::Vector2 position;  ///< anchored position on the button
    };

    /// Tint used when the caller gives no colour: (81, 91, 108, 255).
    static constexpr engine::Color32 DefaultColor{81, 91, 108, 255};

    /// With `translateMessage` the label is the language-table text of `Message` (a key the table
    /// lacks, or a table not loaded yet, leaves the text unchanged); else `Message` as given.
    /// The 8-bit colour becomes the float tint; none gives DefaultColor.
    explicit PopupAction(std::string Message, std::function<void()> Action = {},
                         bool isStayOnCurrentGameState = false, bool bigButton = false,
                         std::optional<engine::Color32> color = std::nullopt,
                         std::optional<ButtonImage> image = std::nullopt, bool translateMessage = true);

    std::string Message;           ///< button label
    std::function<void()> Action;  ///< runs after the popup has closed; may be empty
    bool bigButton = false;        ///< taller button with wider line spacing
    engine::Color color;           ///< background tint, channels 0..1
    std::optional<ButtonImage> image;
    bool IsStayOnCurrentGameState = false;  ///< the click leaves the game state as it is
};

/// A popup request, filled by the raiser of UIEvent::ShowPopup and shared with the popup
/// listener, which keeps it until the page is set up (hence always held by std::shared_ptr).
class PopupParam {
public:
    PopupMode mode = PopupMode::Error;
    std::string title;
    std::string message;
    std::vector<PopupAction> actions;  ///< the buttons, in this order
    bool holdThisPopup = false;
    bool translateLanguage = true;  ///< UIEvent::ShowPopup translates title and message when set
    bool showCloseButton = false;
    bool showToggle = false;
    std::string toggleText;
    bool pauseGameState = true;
    std::function<void(bool)> toggleAction;  ///< runs with the check box's new value; may be empty
    std::function<void()> closeAction;       ///< runs on the close cross or navigator; may be empty
};
