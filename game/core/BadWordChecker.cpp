/*
 * Runs typed text through the profanity filter, either to judge it or to mark it. Both judging
 * calls go to Check with different masks, and a match there raises an error popup through
 * EventManager, while FilterBad only returns the marked text and raises nothing.
 */
#include "game/core/BadWordChecker.hpp"

#include <memory>

#include "engine/packages/ProfanityFilter.hpp"
#include "engine/text/Format.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/UIEvent.hpp"

namespace {

constexpr int kTypedTextChecks =
    engine::ProfanityCheck::BadWords | engine::ProfanityCheck::Domains | engine::ProfanityCheck::Capitalization | engine::ProfanityCheck::Punctuation;

// Falls back to the key itself when there is no GameController or it has no text for the key, so
// the popup still has a message.
std::string Language(const std::string& key) {
    const GameController* controller = GameController::Instance();
    if (controller == nullptr) return key;
    return controller->GetLanguage(key).value_or(key);
}

}  // namespace

bool BadWordChecker::CheckBad(const std::string& input) { return Check(input, kTypedTextChecks); }

bool BadWordChecker::CheckBadUsername(const std::string& input) { return Check(input, engine::ProfanityCheck::BadWords); }

std::string BadWordChecker::FilterBad(const std::string& input) {
    return engine::ProfanityFilter::Mark(input, engine::ProfanityCheck::All, true, "<b><color=red>", "</color></b>");
}

bool BadWordChecker::Check(const std::string& input, int mask) {
    const std::vector<std::string> matches = engine::ProfanityFilter::GetAll(input, mask);
    if (matches.empty()) return false;
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Error;
    param->title = "multiplayer_popup_error_title";
    // Only the first match goes into the message, however many the filter found.
    param->message = engine::Format::Composite(Language("multiplayer_popup_badword"), engine::Culture::Current(),
                                               matches.front());
    param->actions.emplace_back("OK");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
    return true;
}
