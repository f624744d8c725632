/*
 * Checks two JSON styles over the same reflected records. Each record names its fields in Reflect,
 * which serves both reading and writing, so the expected texts follow the order of those calls.
 * JsonUtility leaves maps out and writes defaults for absent values, while JsonConvert writes maps
 * as objects and absent values as null. The records define no equality, so whole records are
 * compared through their JSON text.
 */
#include "engine/serialization/Json.hpp"

#include <gtest/gtest.h>

#include <limits>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using engine::Color;
using engine::JsonConvert;
using engine::JsonUtility;
using engine::Vector3;

namespace {

// Values are stored as numbers, so RainMedium appears as 2 in the texts below and renumbering
// would change the format.
enum class Weather { Stop = 0, RainLight = 1, RainMedium = 2, RainHeavy = 3 };

struct CustomColor {
    std::string purchaseID;
    Color color;
    template <class V>
    void Reflect(V& v) {
        v("purchaseID", purchaseID);
        v("color", color);
    }
};

// This record and CustomColor are aggregates that the tests fill with brace lists such as
// {"Bus-2", {}}. The order of the members therefore matters to those lists, and the order in
// Reflect to the text.
struct BusColors {
    std::string busID;
    std::vector<CustomColor> customColors;
    template <class V>
    void Reflect(V& v) {
        v("busID", busID);
        v("customColors", customColors);
    }
};

// Defaults such as -99 and JB-001 differ from zero and empty, so a test can tell a field that was
// left alone from one that was cleared.
struct Sample {
    std::string vehicleId = "JB-001";
    int passengersLimit = -99;
    float hourTime = -99.0f;
    bool isStorm = false;
    Weather state = Weather::RainMedium;
    Vector3 worldPosition{1.5f, 0.0f, -2.0f};
    std::vector<std::string> visitedStations;
    // Absent and empty are different states here. JsonUtility writes both as [], whereas
    // JsonConvert writes null for the absent one.
    std::optional<std::vector<std::string>> enterGate;
    std::vector<BusColors> colors;
    std::map<std::string, std::string> droppedPerCity;
    // Copying a Sample copies only this pointer, so both copies then share one nested record.
    std::shared_ptr<BusColors> extra;
    template <class V>
    void Reflect(V& v) {
        v("vehicleId", vehicleId);
        v("passengersLimit", passengersLimit);
        v("hourTime", hourTime);
        v("isStorm", isStorm);
        v("state", state);
        v("worldPosition", worldPosition);
        v("visitedStations", visitedStations);
        v("enterGate", enterGate);
        v("colors", colors);
        v("droppedPerCity", droppedPerCity);
        v("extra", extra);
    }
};

// Builds a new value on each call, which lets tests compare a changed record with a second,
// untouched one. extra stays null.
Sample FilledSample() {
    Sample s;
    s.isStorm = true;
    s.visitedStations = {"North", "Harbour"};
    s.enterGate = std::vector<std::string>{"G1"};
    s.colors.push_back({"Bus-1", {{"horn-C2", Color(1.0f, 0.5f, 0.25f, 1.0f)}}});
    s.droppedPerCity = {{"Lakeside", "3"}, {"Avon", "x"}};
    return s;
}

TEST(JsonTest, UtilityWritesFieldsInDeclarationOrderWithDefaultsForAbsentValues) {
    // droppedPerCity is visited between colors and extra but does not appear, being a map. The
    // absent enterGate becomes an empty list and the null extra a record of defaults.
    EXPECT_EQ(JsonUtility::ToJson(Sample{}),
              R"({"vehicleId":"JB-001","passengersLimit":-99,"hourTime":-99.0,"isStorm":false,"state":2,)"
              R"("worldPosition":{"x":1.5,"y":0.0,"z":-2.0},"visitedStations":[],"enterGate":[],"colors":[],)"
              R"("extra":{"busID":"","customColors":[]}})");
}

TEST(JsonTest, UtilityWritesNestedRecordsListsAndColours) {
    EXPECT_EQ(JsonUtility::ToJson(FilledSample()),
              R"({"vehicleId":"JB-001","passengersLimit":-99,"hourTime":-99.0,"isStorm":true,"state":2,)"
              R"("worldPosition":{"x":1.5,"y":0.0,"z":-2.0},"visitedStations":["North","Harbour"],)"
              R"("enterGate":["G1"],"colors":[{"busID":"Bus-1","customColors":[{"purchaseID":"horn-C2",)"
              R"("color":{"r":1.0,"g":0.5,"b":0.25,"a":1.0}}]}],"extra":{"busID":"","customColors":[]}})");
}

TEST(JsonTest, ConvertWritesMapsAsObjectsAndAbsentValuesAsNull) {
    Sample s = FilledSample();
    s.enterGate.reset();
    std::string text = JsonConvert::SerializeObject(s);
    EXPECT_NE(text.find(R"("enterGate":null)"), std::string::npos) << text;
    // std::map keeps its keys sorted, so Avon comes before Lakeside although the sample lists them
    // the other way round.
    EXPECT_NE(text.find(R"("droppedPerCity":{"Avon":"x","Lakeside":"3"})"), std::string::npos) << text;
    // The closing brace in the pattern also pins extra as the last field of the object.
    EXPECT_NE(text.find(R"("extra":null})"), std::string::npos) << text;
}

TEST(JsonTest, RoundTripsKeepEveryStoredField) {
    Sample original = FilledSample();
    original.extra = std::make_shared<BusColors>(BusColors{"Bus-2", {}});

    auto viaUtility = JsonUtility::FromJson<Sample>(JsonUtility::ToJson(original));
    ASSERT_TRUE(viaUtility);
    // This comparison can't reveal the lost map, because the utility style omits it from both
    // texts. The next check looks at the map itself.
    EXPECT_EQ(JsonUtility::ToJson(*viaUtility), JsonUtility::ToJson(original));
    EXPECT_TRUE(viaUtility->droppedPerCity.empty()) << "the utility style skips maps";

    auto viaConvert = JsonConvert::DeserializeObject<Sample>(JsonConvert::SerializeObject(original));
    ASSERT_TRUE(viaConvert);
    EXPECT_EQ(viaConvert->droppedPerCity, original.droppedPerCity);
    EXPECT_EQ(viaConvert->colors[0].customColors[0].color, original.colors[0].customColors[0].color);
    ASSERT_TRUE(viaConvert->extra);
    EXPECT_EQ(viaConvert->extra->busID, "Bus-2");
    EXPECT_EQ(viaConvert->enterGate, original.enterGate);
}

TEST(JsonTest, FloatsAreShortestExactTextWithADecimalPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // Numbers use the fewest digits that still read back to the same float, with .0 added where no
    // decimal point would appear: 1e20 becomes 1.0e+20. Negative zero keeps its sign.
    const Case cases[] = {{0.0f, "0.0"},       {-99.0f, "-99.0"},       {0.5f, "0.5"},
                          {0.1f, "0.1"},       {1500000.0f, "1500000.0"}, {-0.0f, "-0.0"},
                          {1e20f, "1.0e+20"},  {3.4028235e38f, "3.4028235e+38"}};
    for (const Case& c : cases) EXPECT_EQ(JsonUtility::ToJson(std::vector<float>{c.value}), std::string("[") + c.text + "]");

    // Every float reads back bit for bit.
    std::mt19937 random(7);
    std::vector<float> values;
    for (int i = 0; i < 2000; ++i) {
        // Random bit patterns reach both signs and all magnitudes, tiny ones included. Infinities
        // and NaN are left out because JSON has no number for them, and the fixed seed repeats the
        // same values in each run.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    auto back = JsonConvert::DeserializeObject<std::vector<float>>(JsonConvert::SerializeObject(values));
    ASSERT_TRUE(back);
    // The sizes must match before the loop, which indexes both lists by the same i.
    ASSERT_EQ(back->size(), values.size());
    // Bits are compared rather than values, since -0.0 == 0.0 would hide a lost sign.
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*back)[i]), std::bit_cast<std::uint32_t>(values[i])) << values[i];
}

TEST(JsonTest, MissingKeysKeepTheRecordsValues) {
    Sample s = FilledSample();
    // Overwriting goes field by field even inside a nested value: only y is given, so x and z stay
    // at 1.5 and -2. The whole number 3 is accepted for a float, and the unknown key is skipped
    // with its list.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"passengersLimit":40,"worldPosition":{"y":3},"unknown":[1]})", s));
    EXPECT_EQ(s.passengersLimit, 40);
    EXPECT_EQ(s.worldPosition, Vector3(1.5f, 3.0f, -2.0f));
    EXPECT_EQ(s.vehicleId, "JB-001");
    EXPECT_EQ(s.visitedStations.size(), 2u);

    // FromJson starts from a default-built record, so missing keys yield the member defaults.
    auto fresh = JsonUtility::FromJson<Sample>("{}");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->hourTime, -99.0f);
}

TEST(JsonTest, MalformedTextLeavesTheRecordUntouched) {
    // Numbers are not bent to fit an int: 1.5 has a fraction and 3000000000 is above 2147483647,
    // so both are refused. The last text has a good vehicleId before the bad field, and that X
    // must not remain in the record either.
    const char* cases[] = {
        "",
        "{",
        "not json",
        "null",
        "[1,2]",
        R"({"passengersLimit":"many"})",
        R"({"passengersLimit":1.5})",
        R"({"passengersLimit":3000000000})",
        R"({"isStorm":1})",
        R"({"visitedStations":"North"})",
        R"({"colors":[{"customColors":[{"color":{"r":"red"}}]}]})",
        R"({"vehicleId":"X","passengersLimit":[]})",
    };
    for (const char* text : cases) {
        Sample s = FilledSample();
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, s)) << text;
        EXPECT_EQ(JsonUtility::ToJson(s), JsonUtility::ToJson(FilledSample())) << text;
        EXPECT_FALSE(JsonUtility::FromJson<Sample>(text)) << text;
        EXPECT_FALSE(JsonConvert::DeserializeObject<Sample>(text)) << text;
    }
}

TEST(JsonTest, FloatsBeyondTheFloatRangeAreClampedAndSurviveARoundTrip) {
    // 1e39 and 1e308 fit a double but exceed the largest float, about 3.4e38, so they are clamped
    // with their sign kept. An expected value of 0 marks the row that has no hourTime; its vector
    // is checked after the loop.
    const struct {
        const char* text;
        float expected;
    } cases[] = {{R"({"hourTime":1e39})", std::numeric_limits<float>::max()},
                 {R"({"hourTime":-1e39})", -std::numeric_limits<float>::max()},
                 {R"({"hourTime":1e308})", std::numeric_limits<float>::max()},
                 {R"({"worldPosition":{"x":1e39,"y":2,"z":-1e300}})", 0.0f}};
    for (const auto& c : cases) {
        auto read = JsonUtility::FromJson<Sample>(c.text);
        ASSERT_TRUE(read) << c.text;
        auto again = JsonUtility::FromJson<Sample>(JsonUtility::ToJson(*read));
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->hourTime, read->hourTime) << c.text << ": not written as null";
        if (c.expected != 0.0f) EXPECT_EQ(read->hourTime, c.expected) << c.text;
    }
    auto position = JsonUtility::FromJson<Sample>(R"({"worldPosition":{"x":1e39,"y":2,"z":-1e300}})");
    ASSERT_TRUE(position);
    EXPECT_EQ(position->worldPosition, Vector3(std::numeric_limits<float>::max(), 2.0f, -std::numeric_limits<float>::max()));
    EXPECT_EQ(JsonUtility::ToJson(*position).find("null"), std::string::npos);
}

TEST(JsonTest, LenientReadingKeepsWhatFitsAndSaysWhetherAnythingWasLeftOut) {
    Sample s;
    EXPECT_TRUE(JsonUtility::FromJsonLenient(JsonUtility::ToJson(FilledSample()), s)) << "a sound text reads whole";
    EXPECT_EQ(JsonUtility::ToJson(s), JsonUtility::ToJson(FilledSample()));

    Sample partial;
    // The result is false as soon as anything is left out, yet the rest is still taken. Dropped
    // here are the number for vehicleId, the 3 among the stations, the text for r, the 7 among the
    // colors and the text for isStorm; hourTime, which comes after them, is still read.
    EXPECT_FALSE(JsonUtility::FromJsonLenient(
        R"({"vehicleId":5,"passengersLimit":40,"visitedStations":["North",3,"Harbour"],)"
        R"("colors":[{"busID":"Bus-1","customColors":[{"purchaseID":"horn-C2","color":{"r":"red","g":0.5}}]},7],)"
        R"("isStorm":"yes","hourTime":6.5})",
        partial));
    EXPECT_EQ(partial.vehicleId, "JB-001") << "a wrongly typed field keeps its value";
    EXPECT_EQ(partial.passengersLimit, 40);
    EXPECT_EQ(partial.hourTime, 6.5f);
    EXPECT_FALSE(partial.isStorm);
    EXPECT_EQ(partial.visitedStations, (std::vector<std::string>{"North", "Harbour"}));
    ASSERT_EQ(partial.colors.size(), 1u) << "a list item that is no record is left out";
    ASSERT_EQ(partial.colors[0].customColors.size(), 1u);
    // The bad r costs only that channel: the record around it, its purchaseID and the g of the
    // same colour are kept.
    EXPECT_EQ(partial.colors[0].customColors[0].purchaseID, "horn-C2");
    EXPECT_EQ(partial.colors[0].customColors[0].color.g, 0.5f);

    // None of these texts is a JSON object, so there is nothing to take over and the record must
    // stay as it was.
    for (const char* text : {"", "{", "not json", "null"}) {
        Sample untouched = FilledSample();
        EXPECT_FALSE(JsonUtility::FromJsonLenient(text, untouched)) << text;
        EXPECT_EQ(JsonUtility::ToJson(untouched), JsonUtility::ToJson(FilledSample())) << text;
    }
}

TEST(JsonTest, ReadingASharedNestedRecordDoesNotChangeOtherHolders) {
    Sample first;
    first.extra = std::make_shared<BusColors>(BusColors{"Bus-1", {}});
    Sample second = first;
    // first and second point to the same nested record at this moment. Reading has to give second
    // a record of its own, because writing through the pointer would change first as well.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"extra":{"busID":"Bus-9"}})", second));
    EXPECT_EQ(second.extra->busID, "Bus-9");
    EXPECT_EQ(first.extra->busID, "Bus-1");
}

TEST(JsonTest, TextsAreEscapedAndReadBack) {
    // Quotes, backslashes and control characters can't stand unescaped in a JSON string, and the
    // accented letters take several bytes each. Comparing the whole string shows any byte that was
    // altered.
    const std::string text = "quote \" back \\ tab \t line \n ünïcode";
    EXPECT_EQ(JsonUtility::ToJson(std::vector<std::string>{"a\"b"}), R"(["a\"b"])");
    auto back = JsonConvert::DeserializeObject<std::vector<std::string>>(JsonConvert::SerializeObject(std::vector{text}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(0), text);
}

}  // namespace
