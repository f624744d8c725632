/*
 * Fills a text widget from the language table in a routine started at each enabling, since the
 * game controller may not exist yet at that moment.
 */
#include "game/core/MultilanguageText.hpp"

#include "engine/text/Format.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"

void MultilanguageText::SetLanguageParam(std::vector<std::string> values) { valueParams = std::move(values); }

void MultilanguageText::Awake() { textComp = GetComponent<engine::Text>(); }

void MultilanguageText::OnEnable() { StartRoutine(Refresh()); }

engine::Routine MultilanguageText::Refresh() {
    while (GameController::Instance() == nullptr) {
        co_await engine::NextFrame();
    }
    engine::Text* widget = textComp.get();
    if (widget == nullptr) co_return;
    widget->SetText(GameController::Instance()->GetLanguage(languageKey).value_or(languageKey));
    // Read after the wait, so values set while the routine is still waiting are used as well.
    if (valueParams) {
        widget->SetText(engine::Format::CompositeList(widget->text(), engine::Culture::Current(), *valueParams));
        valueParams.reset();
    }
}
