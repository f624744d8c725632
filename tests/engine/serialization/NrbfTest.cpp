/*
 * Turns sample records into binary streams and back, and checks what survives. Records list their
 * members in Reflect, which hands names and fields to a visitor; Nrbf::Serialize and
 * Nrbf::Deserialize carry whole records, while NrbfReader and NrbfWriter work on the generic
 * object tree between bytes and records. The filled samples feed the round trips, the checks on
 * class and member names, and the damage tests. Wrong classes, too deep nesting and cut streams
 * are expected to give an empty result, not an exception.
 */
#include "engine/serialization/Nrbf.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/serialization/NrbfBytes.hpp"

using engine::Nrbf;
using engine::nrbf::ClassObject;
using engine::nrbf::NrbfReader;
using engine::nrbf::NrbfWriter;

namespace {

enum class Weather { Stop = 0, RainHeavy = 3 };

struct VehiclePart {
    enum class PartType { NotUsed = 0, Wheel = 3, Mirror = 7 };
    // Being a friend defined in the class, it is found only through the argument's type, so
    // generic code can call it without naming VehiclePart. The text returned here is the class
    // name the shape test finds on the written enum object.
    friend constexpr const char* EnumTypeName(PartType) { return "VehiclePart+PartType"; }
};

struct Vector4Record {
    static constexpr const char* TypeName = "ByteSeriliazer+Vector";
    static constexpr bool IsValueType = true;
    float x = 0, y = 0, z = 0, w = 0;
    template <class V>
    void Reflect(V& v) { v("x", x); v("y", y); v("z", z); v("w", w); }
    bool operator==(const Vector4Record&) const = default;
};

struct Group {
    static constexpr const char* TypeName = "EditableFieldGroup";
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4Record> vectors;
    std::map<std::string, std::optional<std::string>> strings;
    std::map<std::string, std::string> enums;
    // Makes the type recursive: a Group holds named lists of further Groups, and the vector gives
    // the indirection that lets a type contain itself.
    std::map<std::string, std::vector<Group>> objArrays;
    template <class V>
    void Reflect(V& v) {
        v("bools", bools); v("floats", floats); v("vectors", vectors);
        v("strings", strings); v("enums", enums); v("objArrays", objArrays);
    }
};

struct VehicleData {
    static constexpr const char* TypeName = "VehicleData";
    std::optional<std::map<std::string, VehiclePart::PartType>> partTypes;
    std::optional<std::map<std::string, Group>> parts;
    // Starts as an empty map rather than null; FilledVehicleData leaves it so, and the shape test
    // counts on it.
    std::optional<std::map<std::string, Group>> materials = std::map<std::string, Group>{};
    template <class V>
    void Reflect(V& v) { v("partTypes", partTypes); v("parts", parts); v("materials", materials); }
};

struct Item {
    static constexpr const char* TypeName = "Item";
    std::string purchaseID;
    int amount = 0;
    template <class V>
    void Reflect(V& v) { v("purchaseID", purchaseID); v("amount", amount); }
};

struct Everything {
    static constexpr const char* TypeName = "Everything";
    int count = 0;
    long long big = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    std::string name;
    Weather weather = Weather::Stop;
    std::vector<std::string> names;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Item> items;
    // Left null by FilledEverything, so null and filled references pass through the same stream
    // with present.
    std::shared_ptr<Item> missing;
    std::shared_ptr<Item> present;
    std::optional<std::vector<std::string>> gates;
    template <class V>
    void Reflect(V& v) {
        v("count", count); v("big", big); v("ratio", ratio); v("precise", precise); v("flag", flag);
        v("name", name); v("weather", weather); v("names", names); v("numbers", numbers);
        v("switches", switches); v("items", items); v("missing", missing); v("present", present);
        v("gates", gates);
    }
};

Everything FilledEverything() {
    Everything e;
    e.count = -99;
    // 2 to the 40th is 1099511627776, too large for 32 bits, so a reader that took four bytes
    // would lose it.
    e.big = 1LL << 40;
    // Not exact in binary, so a detour through shortened decimal text would show in the exact
    // comparison.
    e.ratio = 0.1f;
    e.precise = -1.0 / 3.0;
    e.flag = true;
    // 16 characters but 19 bytes in UTF-8, as the dash takes three and the Ü two; a length counted
    // in characters would cut the text short.
    e.name = "Lakeside – Ünter";
    e.weather = Weather::RainHeavy;
    e.names = {"a", "", "long name"};
    e.numbers = {1, -2, 2147483647};
    e.switches = {true, false, true};
    e.items = {{"horn-C2", 1}, {"flag-C1", 2}};
    e.present = std::make_shared<Item>(Item{"solo", 5});
    return e;
}

VehicleData FilledVehicleData() {
    Group gear;
    gear.floats = {{"ratio", 3.5f}, {"shiftNextSpeed", 20.0f}};
    Group wheel;
    wheel.bools = {{"steer", true}, {"drive", false}};
    wheel.floats = {{"radius", 0.55f}};
    wheel.vectors = {{"localRotation", {0, 90, 0, 0}}};
    wheel.strings = {{"liveryTextureName", "Body"}, {"none", std::nullopt}};
    wheel.enums = {{"partType", "Wheel"}, {"lodType", "Always"}};
    wheel.objArrays = {{"gears", {gear, gear}}};
    VehicleData data;
    // The map sorts by key, so FL comes before Mirror; the shape test takes Mirror from index 1.
    data.partTypes = std::map<std::string, VehiclePart::PartType>{{"FL", VehiclePart::PartType::Wheel},
                                                                  {"Mirror", VehiclePart::PartType::Mirror}};
    data.parts = std::map<std::string, Group>{{"FL", wheel}};
    return data;
}

void ExpectSameEverything(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.weather, b.weather);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.switches, b.switches);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        EXPECT_EQ(a.items[i].purchaseID, b.items[i].purchaseID);
        EXPECT_EQ(a.items[i].amount, b.items[i].amount);
    }
    EXPECT_EQ(a.missing == nullptr, b.missing == nullptr);
    // Must stop here on a mismatch: below, a.present alone is tested before both pointers are
    // followed.
    ASSERT_EQ(a.present == nullptr, b.present == nullptr);
    if (a.present) {
        EXPECT_EQ(a.present->purchaseID, b.present->purchaseID);
    }
    EXPECT_EQ(a.gates, b.gates);
}

TEST(NrbfTest, RoundTripKeepsPrimitivesTextsListsNestedRecordsAndNulls) {
    const Everything original = FilledEverything();
    auto back = Nrbf::Deserialize<Everything>(Nrbf::Serialize(original));
    ASSERT_TRUE(back);
    ExpectSameEverything(*back, original);

    auto empty = Nrbf::Deserialize<Everything>(Nrbf::Serialize(Everything{}));
    ASSERT_TRUE(empty);
    ExpectSameEverything(*empty, Everything{});
}

TEST(NrbfTest, RoundTripKeepsMapsNamedEnumsValueRecordsAndNestedArrays) {
    const VehicleData original = FilledVehicleData();
    auto back = Nrbf::Deserialize<VehicleData>(Nrbf::Serialize(original));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->partTypes, original.partTypes);
    ASSERT_TRUE(back->parts && back->parts->contains("FL"));
    const Group& wheel = back->parts->at("FL");
    const Group& expected = original.parts->at("FL");
    EXPECT_EQ(wheel.bools, expected.bools);
    EXPECT_EQ(wheel.floats, expected.floats);
    EXPECT_EQ(wheel.vectors, expected.vectors);
    EXPECT_EQ(wheel.strings, expected.strings);
    EXPECT_EQ(wheel.enums, expected.enums);
    // Group has no equality of its own, so the nested list is checked by its size, then by the
    // floats of the second gear.
    ASSERT_EQ(wheel.objArrays.at("gears").size(), 2u);
    EXPECT_EQ(wheel.objArrays.at("gears")[1].floats, expected.objArrays.at("gears")[1].floats);
    ASSERT_TRUE(back->materials);
    EXPECT_TRUE(back->materials->empty());
}

TEST(NrbfTest, WritesTheFormattersShapesForListsMapsAndEnums) {
    // Reads only as far as the object tree, where class and member names are still visible;
    // Deserialize would have turned them into fields.
    auto root = NrbfReader::Read(Nrbf::Serialize(FilledVehicleData()));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "VehicleData");
    const ClassObject* partTypes = root->Find("partTypes")->value.AsClass();
    ASSERT_TRUE(partTypes);
    // With position 0 rfind can match just at the start, so this is a prefix test that leaves the
    // rest of the long type name open.
    EXPECT_EQ(partTypes->name.rfind("System.Collections.Generic.Dictionary`2[[System.String, mscorlib", 0), 0u);
    std::vector<std::string> names;
    for (const auto& m : partTypes->members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    // Two entries yet a size of 3: a .NET Dictionary uses prime bucket counts, and 3 is the
    // smallest, so this is not the entry count.
    EXPECT_EQ(*partTypes->Find("HashSize")->value.As<std::int32_t>(), 3);
    const auto* pairs = partTypes->Find("KeyValuePairs")->value.AsArray();
    ASSERT_TRUE(pairs && pairs->items.size() == 2);
    const ClassObject* mirror = pairs->items[1].AsClass()->Find("value")->value.AsClass();
    ASSERT_TRUE(mirror);
    EXPECT_EQ(mirror->name, "VehiclePart+PartType");
    EXPECT_EQ(*mirror->Find("value__")->value.As<std::int32_t>(), 7);

    const ClassObject* materials = root->Find("materials")->value.AsClass();
    ASSERT_TRUE(materials);
    EXPECT_EQ(materials->members.size(), 3u) << "a map that never held entries has no KeyValuePairs";

    auto everything = NrbfReader::Read(Nrbf::Serialize(FilledEverything()));
    ASSERT_TRUE(everything);
    const ClassObject* list = everything->Find("names")->value.AsClass();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->name, "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
                          "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    ASSERT_EQ(list->members.size(), 3u);
    EXPECT_EQ(list->members[0].name, "_items");
    EXPECT_EQ(list->members[1].name, "_size");
    EXPECT_EQ(list->members[2].name, "_version");
    // A null reference is still written as a member, so Find gives an entry whose value is null.
    EXPECT_TRUE(everything->Find("missing")->value.IsNull());
}

TEST(NrbfTest, StreamStartsWithTheHeaderAndEndsWithMessageEnd) {
    const std::vector<std::uint8_t> bytes = Nrbf::Serialize(Item{"x", 1});
    const std::vector<std::uint8_t> header = {0x00, 0x01, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 17), header);
    EXPECT_EQ(bytes[17], 12) << "the library record comes before the first class of it";
    EXPECT_EQ(bytes.back(), 11);

    // The second object of a class reuses the first one's member list (class with id).
    std::vector<Item> many(5, Item{"p", 1});
    // present stays null here, so the five items of the list are the only ones in the stream.
    Everything e;
    e.items = many;
    const auto stream = Nrbf::Serialize(e);
    // Built from a range, so zero bytes in the stream do not end the text and the search covers
    // all of it.
    const std::string text(stream.begin(), stream.end());
    std::size_t count = 0;
    for (auto at = text.find("purchaseID"); at != std::string::npos; at = text.find("purchaseID", at + 1)) ++count;
    EXPECT_EQ(count, 1u);
}

TEST(NrbfTest, ARootOrNestedRecordOfAnotherClassGivesNone) {
    EXPECT_FALSE(Nrbf::Deserialize<Item>(Nrbf::Serialize(FilledEverything())));
    EXPECT_FALSE(Nrbf::Deserialize<VehicleData>(Nrbf::Serialize(Item{})));

    auto root = NrbfReader::Read(Nrbf::Serialize(FilledEverything()));
    ASSERT_TRUE(root);
    // Renames one nested object in the tree and writes it again. The stream stays well formed and
    // the root name still fits, so the refusal has to come from checking the nested class name.
    for (auto& m : root->members)
        if (m.name == "present") std::get<std::shared_ptr<ClassObject>>(m.value.data)->name = "Other";
    EXPECT_FALSE(Nrbf::Deserialize<Everything>(NrbfWriter::Write(*root)));
}

struct Node {
    static constexpr const char* TypeName = "Node";
    int level = 0;
    std::shared_ptr<Node> child;
    template <class V>
    void Reflect(V& v) { v("level", level); v("child", child); }
};

struct InlineNode {
    static constexpr const char* TypeName = "InlineNode";
    static constexpr bool IsValueType = true;
    std::shared_ptr<InlineNode> child;
    template <class V>
    void Reflect(V& v) { v("child", child); }
};

// Builds a chain of length records, the root included: length 30 gives the root and 29 children. A
// length of 1 or less gives the root alone.
template <class T>
T Chain(int length) {
    T root;
    T* at = &root;
    for (int i = 1; i < length; ++i) {
        at->child = std::make_shared<T>();
        at = at->child.get();
    }
    return root;
}

TEST(NrbfTest, NestingDeeperThanTheLimitGivesNone) {
    // 30 levels must pass and 100 must fail; the exact limit between them is left open.
    EXPECT_TRUE(Nrbf::Deserialize<Node>(Nrbf::Serialize(Chain<Node>(30))));
    EXPECT_FALSE(Nrbf::Deserialize<Node>(Nrbf::Serialize(Chain<Node>(100))));
    EXPECT_TRUE(Nrbf::Deserialize<InlineNode>(Nrbf::Serialize(Chain<InlineNode>(30))));
    EXPECT_FALSE(Nrbf::Deserialize<InlineNode>(Nrbf::Serialize(Chain<InlineNode>(100))));
}

TEST(NrbfTest, EveryTruncationGivesNone) {
    const auto stream = Nrbf::Serialize(FilledEverything());
    // The whole stream has to be readable first, or the refused prefixes would prove nothing.
    ASSERT_TRUE(NrbfReader::Read(stream));
    for (std::size_t length = 0; length < stream.size(); ++length)
        EXPECT_FALSE(NrbfReader::Read(std::span(stream.data(), length))) << "prefix of " << length << " bytes";
}

TEST(NrbfTest, RandomByteFlipsNeverCrashTheReader) {
    const std::vector<std::vector<std::uint8_t>> seeds = {Nrbf::Serialize(FilledEverything()),
                                                          Nrbf::Serialize(FilledVehicleData())};
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = seeds[round % 2];
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Every fifth round also cuts the stream, down to anywhere from nothing to one byte less
        // than its full length.
        if (round % 5 == 0) bytes.resize(random() % bytes.size());
        // The parity picks the type that the seed was made from; with the other type the root
        // class name would not fit and nothing would be accepted.
        if (round % 2 == 0) accepted += Nrbf::Deserialize<Everything>(bytes).has_value();
        else accepted += Nrbf::Deserialize<VehicleData>(bytes).has_value();
    }
    // Flips inside text or float bytes keep a stream readable; that some pass shows the loop reaches deep.
    EXPECT_GT(accepted, 0);
}

}  // namespace
