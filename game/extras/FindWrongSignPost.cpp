/*
 * Rebuilds the list of unfinished signs each time the component is enabled, comparing labels
 * without their outer white space.
 */
#include "game/extras/FindWrongSignPost.hpp"

#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/route/SignPostController.hpp"

namespace {
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For " \tNew Text\n" the first kept index is 2 and the last is 9, so 9 - 2 + 1 = 8 characters
    // remain.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}
}  // namespace

void FindWrongSignPost::OnEnable() {
    wrongSign.clear();
    for (SignPostController* sign : engine::FindObjectsOfType<SignPostController>()) {
        for (engine::Text* label : sign->GetComponentsInChildren<engine::Text>()) {
            if (Trimmed(label->text()) == kPlaceholder) {
                wrongSign.emplace_back(&sign->gameObject());
                // One matching label is enough; going on could list the same sign twice.
                break;
            }
        }
    }
}
