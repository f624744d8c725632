// Licence plates: the text and date format and the region codes' shares over a seeded run.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/Text.hpp"
#include "game/traffic/LicensePlate.hpp"

namespace {

// Checks the text that licence plates generate and how region codes are distributed over many of
// them. Plates enter a static registry when created and leave it when destroyed, and the setter
// finds them there rather than being given a list. Plates must therefore exist before the set-up
// runs, and old ones must be removed before the next count. The engine is built first, with a
// fixed seed and an in-memory store, so the random shares repeat from run to run.
class LicensePlateTest : public ::testing::Test {
protected:
    LicensePlateTest() : engine_(Options()) {}
    static engine::Engine::Options Options() {
        engine::Engine::Options o;
        o.inMemoryStore = true;
        o.randomSeed = 11;
        return o;
    }

    LicensePlate* Plate() {
        engine::GameObject* object = engine::GameObject::Create("Plate");
        auto* plate = object->AddComponent<LicensePlate>();
        plate->NumberTexts.emplace_back(engine::GameObject::Create("N", &object->transform())->AddComponent<engine::Text>());
        plate->DateTexts.emplace_back(engine::GameObject::Create("D", &object->transform())->AddComponent<engine::Text>());
        return plate;
    }

    LicensePlateSetter* Setter() {
        auto* setter = engine::GameObject::Create("Setter")->AddComponent<LicensePlateSetter>();
        // The region D is named in no case below, so its code can come up only through the random
        // part.
        setter->LicenseDictionary = {{"A", "AA"}, {"B", "BB"}, {"C", "CC"}, {"D", "DD"}};
        return setter;
    }

    /// Share of each code over many plates after one set-up.
    std::map<std::string, double> Shares(const std::string& prev, const std::string& current, const std::string& next,
                                         int dPrev, int dNext) {
        std::vector<LicensePlate*> plates;
        for (int i = 0; i < 4000; ++i) plates.push_back(Plate());
        Setter()->SetupLicensePlates(prev, current, next, dPrev, dNext);
        std::map<std::string, double> shares;
        for (LicensePlate* plate : plates) {
            const std::string& text = plate->NumberTexts[0]->text();
            // The code is the text before the first space. Each plate adds 1/4000, so the shares
            // sum to 1.
            shares[text.substr(0, text.find(' '))] += 1.0 / 4000.0;
        }
        return shares;
    }

    engine::Engine engine_;
};

TEST_F(LicensePlateTest, PlateTextAndExpiryHaveTheirFormatAndRanges) {
    LicensePlate* plate = Plate();
    const std::regex text("CD ([0-9]{3,4}) [A-Z]");
    const std::regex date("(0[1-9]|1[0-2])\u00b7[0-9]{2}");
    for (int i = 0; i < 500; ++i) {
        plate->Generate("CD");
        std::smatch m;
        const std::string number = plate->NumberTexts[0]->text();
        ASSERT_TRUE(std::regex_match(number, m, text)) << number;
        const int value = std::stoi(m[1].str());
        EXPECT_GE(value, 100);
        // The pattern alone would also accept 9999 or a number with a leading zero such as 012, so
        // the range is checked separately.
        EXPECT_LE(value, 9998);
        EXPECT_TRUE(std::regex_match(plate->DateTexts[0]->text(), date)) << plate->DateTexts[0]->text();
    }
}

TEST_F(LicensePlateTest, RegionSharesFollowTheTrackAndItsNeighbours) {
    struct Case {
        const char* label;
        std::string prev, current, next;
        int dPrev, dNext;
        std::map<std::string, double> expected;  // the random 5 % is spread over all four
    };
    // Each code gets 0.05 / 4 = 0.0125 from the random part. In a city the rest is 0.65 for its
    // own region and 0.15 for each neighbour; a missing neighbour's part goes to the city, 0.65 +
    // 0.15 = 0.80. Between cities the nearer one gets 0.65 and the other 0.30.
    const std::vector<Case> cases = {
        {"city with both neighbours", "A", "B", "C", 2, 2, {{"AA", 0.15 + 0.0125}, {"BB", 0.65 + 0.0125}, {"CC", 0.15 + 0.0125}}},
        {"first track: the previous is the current", "", "B", "C", 0, 2, {{"BB", 0.80 + 0.0125}, {"CC", 0.15 + 0.0125}}},
        {"last track: the next is the current", "A", "B", "", 2, 0, {{"AA", 0.15 + 0.0125}, {"BB", 0.80 + 0.0125}}},
        {"between cities, previous nearer", "A", "", "C", 1, 3, {{"AA", 0.65 + 0.0125}, {"CC", 0.30 + 0.0125}}},
        {"between cities, a tie counts the next", "A", "", "C", 2, 2, {{"CC", 0.65 + 0.0125}, {"AA", 0.30 + 0.0125}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The loop runs over a copy, because destroying a plate takes it out of the registry and
        // would disturb iteration over the original.
        for (LicensePlate* plate : std::vector<LicensePlate*>(LicensePlate::licensePlateList())) {
            engine::DestroyImmediate(&plate->gameObject());
        }
        const auto shares = Shares(c.prev, c.current, c.next, c.dPrev, c.dNext);
        for (const auto& [code, share] : c.expected) {
            // With 4000 plates the standard deviation of a share near 0.66 is about 0.0075, so
            // 0.025 allows a little over three of them. A code that never appeared counts as 0.
            EXPECT_NEAR(shares.count(code) ? shares.at(code) : 0.0, share, 0.025) << code;
        }
        EXPECT_EQ(shares.count(""), 0u) << "every plate has a code";
    }
}

TEST_F(LicensePlateTest, PlatesLeaveTheRegistryWithTheirObject) {
    // The size is taken first and only differences are compared, so the test doesn't depend on the
    // registry being empty.
    const std::size_t before = LicensePlate::licensePlateList().size();
    LicensePlate* plate = Plate();
    EXPECT_EQ(LicensePlate::licensePlateList().size(), before + 1);
    engine::DestroyImmediate(&plate->gameObject());
    EXPECT_EQ(LicensePlate::licensePlateList().size(), before);
}

}  // namespace
