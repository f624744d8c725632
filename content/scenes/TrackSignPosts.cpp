/*
 * Puts up a track's road signs by building UI panels in code and handing them to the sign
 * components as references. At a gate, the post gets its controller, then one rule list per entry
 * gate, then two boards whose slots and templates come from the local helpers. A city sign goes on
 * the other side of the gate. The labels start empty, so their words have to be filled in after
 * the build. The welcome sign is built on its own and shares no state with the gates.
 */
#include "content/scenes/TrackSignPosts.hpp"

#include <cmath>
#include <vector>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/route/SignPostController.hpp"
#include "game/route/SignPostText.hpp"

namespace {
using Rule = SignPostController::SignSlotModel;
// This is the whole list of gate ids, and AtGate skips the one it is building. At G-01 that leaves
// G-02 and S-01, so the controller ends up with three entries.
constexpr const char* kOtherGates[] = {"G-01", "G-02", "S-01"};

engine::RectTransform* Template(engine::GameObject& board, const std::string& name, engine::Vector2 position,
                                engine::Vector2 size) {
    // A template starts switched off, so it does not show on the board itself. Panel has already
    // added the RectTransform that is placed and returned here.
    engine::GameObject* object = UiBuilder::Panel(name, &board.transform(), false);
    UiBuilder::Place(*object, position, size);
    return object->GetComponent<engine::RectTransform>();
}

SignPostSlotsHolder* Board(engine::GameObject& post, const std::string& name, int slots) {
    engine::GameObject* object = UiBuilder::Panel(name, &post.transform());
    auto* board = object->AddComponent<SignPostSlotsHolder>();
    board->IconSlotTemplate = engine::Ref<engine::RectTransform>(
        Template(*object, "IconTemplate", engine::Vector2(-60.0f, 0.0f), engine::Vector2(24.0f, 24.0f)));
    board->LabelWithoutIconTemplate = engine::Ref<engine::RectTransform>(
        Template(*object, "LabelTemplate", engine::Vector2(0.0f, 0.0f), engine::Vector2(160.0f, 30.0f)));
    board->LabelWithIconTemplate = engine::Ref<engine::RectTransform>(
        Template(*object, "LabelWithIconTemplate", engine::Vector2(20.0f, 0.0f), engine::Vector2(130.0f, 30.0f)));
    // Slots are appended in index order, so entry 0 of the list is the panel named "Slot1".
    for (int i = 0; i < slots; ++i) board->Slots.push_back(TrackSignPosts::Slot(object->transform(), i));
    return board;
}

/// A point `side` metres to the right and `ahead` metres along the gate's facing.
engine::Vector3 Beside(engine::Vector3 gate, float yawDegrees, float side, float ahead) {
    const float yaw = yawDegrees * 3.14159265f / 180.0f;
    // Yaw turns clockwise from +z, seen from above. At 90 degrees forward is +x and right is -z,
    // so a gate at the origin with side 8 and ahead 15 gives (15, 0, -8).
    const engine::Vector3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const engine::Vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    return gate + forward * ahead + right * side;
}
}  // namespace

void TrackSignPosts::AtGate(engine::Transform& parent, const std::string& gateId, engine::Vector3 position,
                            float yawDegrees) {
    engine::GameObject* post = engine::GameObject::Create("SignPost " + gateId, &parent);
    post->transform().SetPosition(Beside(position, yawDegrees, kSideOffset, kAheadOffset));
    post->transform().SetEulerAngles(engine::Vector3(0.0f, yawDegrees, 0.0f));
    auto* controller = post->AddComponent<SignPostController>();
    controller->signPortalData.push_back(
        {gateId, std::vector<Rule>{{0, SignType::CURRENT_TRACK, SignDirection::FORWARD, ""},
                                   {1, SignType::NEXT_CITY, SignDirection::FORWARD, ""},
                                   {2, SignType::NEXT_TOLL, SignDirection::RIGHT, ""}}});
    for (const char* other : kOtherGates) {
        if (gateId != other) {
            controller->signPortalData.push_back(
                {other, std::vector<Rule>{{0, SignType::PREV_CITY, SignDirection::FORWARD, ""},
                                          {1, SignType::PREV_TOLL, SignDirection::LEFT, ""}}});
        }
    }
    controller->signBoards.emplace_back(Board(*post, "Board2", 2));
    controller->signBoards.emplace_back(Board(*post, "Board4", 4));

    engine::GameObject* city = UiBuilder::Panel("CitySign " + gateId, &parent);
    // The negated offset puts this sign to the left of the gate, level with the post and 16 metres
    // across from it.
    city->transform().SetPosition(Beside(position, yawDegrees, -kSideOffset, kAheadOffset));
    auto* text = city->AddComponent<SignPostText>();
    text->signType = SignType::NEXT_CITY;
    text->portalFrom = gateId;
    text->text = engine::Ref<engine::Text>(UiBuilder::Label("Text", &city->transform(), ""));
}

void TrackSignPosts::Welcome(engine::Transform& parent, engine::Vector3 position) {
    engine::GameObject* sign = UiBuilder::Panel("WelcomeSign", &parent);
    sign->transform().SetPosition(position);
    auto* gate = sign->AddComponent<SignGateController>();
    gate->GateWelcomeText = engine::Ref<engine::Text>(UiBuilder::Label("Text", &sign->transform(), ""));
}

SignSlot TrackSignPosts::Slot(engine::Transform& board, int index) {
    // The name counts from 1 while `index` counts from 0. The returned entry only refers to the
    // panels, which hang under `board`.
    engine::GameObject* slot = UiBuilder::Panel("Slot" + std::to_string(index + 1), &board);
    SignSlot entry;
    entry.Label = engine::Ref<engine::Text>(UiBuilder::Label("Label", &slot->transform(), ""));
    engine::GameObject* icon = UiBuilder::Panel("Icon", &slot->transform());
    entry.IconSlot = engine::Ref<engine::Image>(icon->AddComponent<engine::Image>());
    entry.Arrow = engine::Ref<engine::GameObject>(UiBuilder::Panel("Arrow", &slot->transform()));
    return entry;
}
