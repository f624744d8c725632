// Sign boards and single signs filled from the route's labels for each gate the bus arrives through.
#include "game/route/SignPostController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Gate.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/route/SignPostText.hpp"
#include "support/GameFixture.hpp"

namespace {
using Rule = SignPostController::SignSlotModel;

// Checks which texts, arrows and boards appear when a PlayerSpawnedOnPortal event names the gate
// the bus came through. The fixture makes scene data with three gates and one sign post and steps
// once so they start; a test then hangs boards on the post with Board, assigns rules per portal to
// signPortalData and calls Arrive, which sends the event. Boards and rules are read when the event
// comes, so they can be swapped between two arrivals. SignPostText and SignGateController react to
// the same event without a post's rules.
class SignPostControllerTest : public GameFixture {
protected:
    SignPostControllerTest() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        engine::GameObject* holder = engine::GameObject::Create("SceneData");
        holder->SetTag(TagManager::SceneData);
        data = holder->AddComponent<RouteSceneData>();
        // Tests mark the entry gate by index, so this order counts: 0 is S-01, 1 is G-01, 2 is
        // G-02.
        for (const char* id : {"S-01", "G-01", "G-02"}) {
            auto gate = std::make_shared<Gate>();
            gate->id = id;
            data->gates.push_back(gate);
        }
        // The post gets no pointer to the scene data, so the tagged holder is made before it and
        // before the step that starts both.
        post = engine::GameObject::Create("Post")->AddComponent<SignPostController>();
        Step();
    }

    // Boards join the post in the order of the calls, not by size, so a test can offer them
    // unsorted. Each slot has a label and an arrow of its own.
    SignPostSlotsHolder* Board(int slots) {
        engine::GameObject* object = engine::GameObject::Create("Board" + std::to_string(slots), &post->transform());
        auto* board = object->AddComponent<SignPostSlotsHolder>();
        for (int i = 0; i < slots; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Slot", &object->transform());
            SignSlot entry;
            engine::GameObject* label = engine::GameObject::Create("Label", &slot->transform());
            label->AddComponent<engine::RectTransform>();
            entry.Label = label->AddComponent<engine::Text>();
            entry.Arrow = engine::GameObject::Create("Arrow", &slot->transform());
            board->Slots.push_back(entry);
        }
        post->signBoards.emplace_back(board);
        return board;
    }
    static std::vector<std::string> Labels(const SignPostSlotsHolder& board) {
        std::vector<std::string> out;
        for (const SignSlot& slot : board.Slots) out.push_back(slot.Label->text());
        return out;
    }
    // `labels` is a copy, so setting the portal id here leaves the caller's set ready for the next
    // arrival.
    void Arrive(const std::string& portal, SpawnAreaProperties labels) {
        labels.PortalId = portal;
        EventManager::TriggerEvent(GameplayEvent::PlayerSpawnedOnPortal(labels));
    }
    // Both toll labels equal the current track's label and no current city or station is set; in
    // this case toll signs show the two cities, "Alpha-Beta".
    static SpawnAreaProperties TollTrack() {
        SpawnAreaProperties labels;
        labels.CurrentTrackLabel = "Toll Road";
        labels.PrevCityLabel = "Alpha";
        labels.NextCityLabel = "Beta";
        labels.PrevTollLabel = "Toll Road";
        labels.NextTollLabel = "Toll Road";
        return labels;
    }

    RouteSceneData* data = nullptr;
    SignPostController* post = nullptr;
};

TEST_F(SignPostControllerTest, TheRulesFollowThePortalTheBusArrivedThrough) {
    SignPostSlotsHolder* board = Board(2);
    // A rule holds its priority, sign type, arrow direction and custom text. FORWARD turns the
    // arrow to 270 degrees and LEFT to 180.
    post->signPortalData = {{"G-01", std::vector<Rule>{{0, SignType::NEXT_CITY, SignDirection::FORWARD, ""}}},
                            {"G-02", std::vector<Rule>{{0, SignType::PREV_CITY, SignDirection::LEFT, ""}}}};
    SpawnAreaProperties labels = TollTrack();
    struct Case {
        const char* portal;
        bool entryIsG02;
        const char* shown;
        float arrowZ;
    } cases[] = {{"G-01", false, "Beta", 270.0f},
                 {"G-02", false, "Alpha", 180.0f},
                 {"S-01", true, "Alpha", 180.0f},   // the entry gate's rules
                 {"S-01", false, "Beta", 270.0f}};  // no entry gate: those of G-01
    for (const Case& c : cases) {
        // Set on each pass, so the third case's entry flag is gone again in the fourth, where S-01
        // falls back to the rules of G-01.
        data->gates[2]->isEntry = c.entryIsG02;
        // Cleared because neighbouring cases can expect the same text, and a leftover "Alpha"
        // would pass unnoticed.
        board->Slots[0].Label->SetText("");
        Arrive(c.portal, labels);
        EXPECT_EQ(board->Slots[0].Label->text(), c.shown) << c.portal;
        EXPECT_FLOAT_EQ(board->Slots[0].Arrow->transform().localEulerAngles().z, c.arrowZ) << c.portal;
        EXPECT_TRUE(post->gameObject().activeSelf());
    }
    Arrive("G-09", labels);
    EXPECT_FALSE(post->gameObject().activeSelf()) << "a portal without a model hides the sign";
}

TEST_F(SignPostControllerTest, TollLabelsPrioritiesAndTheLastRuleOfATypeMakeTheBoard) {
    SignPostSlotsHolder* board = Board(4);
    // Slots fill by priority, lowest first. Of the two custom labels only the later one stays, at
    // 3; the station at 4 has no label and takes no slot. That leaves 1, 2, 3 and 5, which fill
    // the four slots exactly.
    post->signPortalData = {{"G-01", std::vector<Rule>{{5, SignType::NEXT_CITY, SignDirection::FORWARD, ""},
                                                       {2, SignType::PREV_TOLL, SignDirection::LEFT, ""},
                                                       {1, SignType::NEXT_TOLL, SignDirection::RIGHT, ""},
                                                       {0, SignType::CUSTOM_LABEL, SignDirection::FORWARD, "Rest Area"},
                                                       {3, SignType::CUSTOM_LABEL, SignDirection::FORWARD, "Exit 12"},
                                                       {4, SignType::CURRENT_STATION, SignDirection::FORWARD, ""}}}};
    Arrive("G-01", TollTrack());
    EXPECT_EQ(Labels(*board), (std::vector<std::string>{"Alpha-Beta", "Alpha-Beta", "Exit 12", "Beta"}))
        << "toll sections read A-B without a current city; the later custom label wins; no station, no terminal";
}

TEST_F(SignPostControllerTest, TheSmallestBoardWithRoomIsShownOrTheLargestWhenNoneHasRoom) {
    SignPostSlotsHolder* two = Board(2);
    // The board of six comes before the board of four, so taking the first that holds three rules
    // would pick the wrong one.
    SignPostSlotsHolder* six = Board(6);
    SignPostSlotsHolder* four = Board(4);
    std::vector<Rule> rules{{0, SignType::CURRENT_TRACK, SignDirection::FORWARD, ""},
                            {1, SignType::NEXT_CITY, SignDirection::FORWARD, ""},
                            {2, SignType::PREV_CITY, SignDirection::LEFT, ""}};
    post->signPortalData = {{"G-01", rules}};
    Arrive("G-01", TollTrack());
    EXPECT_FALSE(two->gameObject().activeSelf());
    EXPECT_TRUE(four->gameObject().activeSelf());
    EXPECT_FALSE(six->gameObject().activeSelf());
    EXPECT_EQ(Labels(*four), (std::vector<std::string>{"Toll Road", "Beta", "Alpha", ""}));

    // Without the board of six, the five rules below exceed the largest board, so the rule of
    // priority 4 is dropped.
    post->signBoards = {engine::Ref<SignPostSlotsHolder>(two), engine::Ref<SignPostSlotsHolder>(four)};
    rules.push_back({3, SignType::PREV_TOLL, SignDirection::LEFT, ""});
    rules.push_back({4, SignType::NEXT_TOLL, SignDirection::RIGHT, ""});
    // signPortalData holds its own copy of the rules, so the longer list has to be assigned again.
    post->signPortalData = {{"G-01", rules}};
    Arrive("G-01", TollTrack());
    EXPECT_TRUE(four->gameObject().activeSelf());
    EXPECT_FALSE(two->gameObject().activeSelf());
    EXPECT_EQ(Labels(*four), (std::vector<std::string>{"Toll Road", "Beta", "Alpha", "Alpha-Beta"}));
}

TEST_F(SignPostControllerTest, SingleSignsShowTheCityAheadTheTerminalAndTheGate) {
    auto makeText = [](const std::string& portalFrom, SignType type) {
        engine::GameObject* object = engine::GameObject::Create("Sign " + portalFrom);
        auto* sign = object->AddComponent<SignPostText>();
        sign->portalFrom = portalFrom;
        sign->signType = type;
        sign->text = object->AddComponent<engine::Text>();
        return sign;
    };
    SignPostText* atG01 = makeText("G-01", SignType::NEXT_CITY);
    SignPostText* atG02 = makeText("G-02", SignType::NEXT_CITY);
    SignPostText* terminal = makeText("G-01", SignType::CURRENT_STATION);
    engine::GameObject* gateObject = engine::GameObject::Create("Welcome");
    auto* welcome = gateObject->AddComponent<SignGateController>();
    welcome->GateWelcomeText = gateObject->AddComponent<engine::Text>();
    Step();

    SpawnAreaProperties labels;
    labels.PrevCityLabel = "Alpha";
    labels.NextCityLabel = "Beta";
    labels.CurrentStationLabel = "Central";
    labels.CurrentTrackLabel = "Beta City";
    labels.HasGate = true;
    Arrive("G-01", labels);
    EXPECT_EQ(atG01->text->text(), "Beta");
    EXPECT_EQ(atG02->text->text(), "Alpha") << "the other gate's sign points back";
    EXPECT_EQ(terminal->text->text(), "Terminal Central");
    EXPECT_TRUE(gateObject->activeSelf());
    EXPECT_EQ(welcome->GateWelcomeText->text(), "Beta City");

    data->gates[1]->isEntry = true;  // G-01
    labels.HasGate = false;
    labels.PrevCityLabel = "";
    // The station counts as an arrival through the entry gate G-01, so the sign at G-02 is the one
    // pointing back and has no city to show.
    Arrive("S-01", labels);
    EXPECT_TRUE(atG01->gameObject().activeSelf());
    EXPECT_EQ(atG01->text->text(), "Beta") << "at the station the entry gate's sign shows the next city";
    EXPECT_FALSE(atG02->gameObject().activeSelf());
    EXPECT_FALSE(gateObject->activeSelf()) << "no gate on this track";

    // G-02's sign was hidden by the arrival before and shows again now, so a hidden sign still has
    // to react to the event.
    Arrive("G-02", labels);
    EXPECT_FALSE(atG01->gameObject().activeSelf()) << "no city behind: the sign is hidden";
    EXPECT_TRUE(atG02->gameObject().activeSelf());
}

}  // namespace
