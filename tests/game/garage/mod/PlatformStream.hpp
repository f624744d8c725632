// Builds vehicle data streams by hand, record by record, the way the platform's binary formatter lays
// them out (MS-NRBF), including shapes our own writer never makes.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/serialization/NrbfBytes.hpp"

namespace mod_test {

inline const std::string kCore = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
/// Not our library's name: a reader may not rely on it.
inline const std::string kLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::int32_t kLibId = 2;
/// The one string comparer every map refers to.
constexpr std::int32_t kComparerId = 900;

inline std::string Core(const std::string& name) { return name + ", " + kCore; }
inline std::string Ours(const std::string& name) { return name + ", " + kLib; }
inline std::string MapOf(const std::string& value) {
    return "System.Collections.Generic.Dictionary`2[[" + Core("System.String") + "],[" + value + "]]";
}
inline std::string PairOf(const std::string& value) {
    return "System.Collections.Generic.KeyValuePair`2[[" + Core("System.String") + "],[" + value + "]]";
}

/// Member kinds (BinaryTypeEnumeration) and the primitive kinds used here.
enum : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4 };
enum : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };

struct MemberDecl {
    std::string name;
    std::uint8_t type = kPrimitive;
    /// Primitive kind, or the class name of a (system) class member.
    std::uint8_t primitive = 0;
    std::string className;
};

/// The six maps of a group: value type names as the platform qualifies them.
inline const std::vector<std::string>& GroupMapValues() {
    static const std::vector<std::string> values{Core("System.Boolean"), Core("System.Single"),
                                                 Ours("ByteSeriliazer+Vector"), Core("System.String"),
                                                 Core("System.String"), Ours("EditableFieldGroup[]")};
    return values;
}

class PlatformStream {
public:
    nrbf_test::Bytes b;

    PlatformStream() { b.Header(1).Library(kLibId, kLib); }

    std::vector<std::uint8_t> Finish() {
        b.End();
        return b.data;
    }

    /// A class record: the full member list the first time a class (with these members) is written, a
    /// record that points at that one afterwards.
    void ClassRecord(std::int32_t id, const std::string& name, bool system, const std::vector<MemberDecl>& members) {
        std::string key = name;
        for (const auto& m : members) key += "|" + m.name;
        if (auto known = metadata_.find(key); known != metadata_.end()) {
            b.U8(1).I32(id).I32(known->second);
            return;
        }
        metadata_[key] = id;
        b.U8(system ? 4 : 5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) b.Str(m.name);
        for (const auto& m : members) b.U8(m.type);
        for (const auto& m : members) {
            if (m.type == kPrimitive) b.U8(m.primitive);
            else if (m.type == kSystemClass) b.Str(m.className);
            else if (m.type == kClass) b.Str(m.className).I32(kLibId);
        }
        if (!system) b.I32(kLibId);
    }

    /// A reference to the object of id, or null for 0.
    void Ref(std::int32_t id) {
        if (id == 0) b.U8(10);
        else b.U8(9).I32(id);
    }
    void String(std::int32_t id, const std::string& text) { b.U8(6).I32(id).Str(text); }

    /// The root: a VehicleData whose three maps are the objects of these ids (0: null).
    void Root(std::int32_t partTypes, std::int32_t parts, std::int32_t materials) {
        const std::string groups = MapOf(Ours("EditableFieldGroup"));
        ClassRecord(1, "VehicleData", false,
                    {{"partTypes", kSystemClass, 0, MapOf(Ours("VehiclePart+PartType"))},
                     {"parts", kSystemClass, 0, groups},
                     {"materials", kSystemClass, 0, groups}});
        Ref(partTypes);
        Ref(parts);
        Ref(materials);
    }

    /// A map whose pairs are the array of pairsId; pairsId 0 leaves "KeyValuePairs" out, as a map that
    /// never held an entry is written.
    void Map(std::int32_t id, const std::string& value, std::int32_t count, std::int32_t pairsId) {
        std::vector<MemberDecl> members{{"Version", kPrimitive, kInt32, {}},
                                        {"Comparer", kSystemClass, 0, Comparer()},
                                        {"HashSize", kPrimitive, kInt32, {}}};
        if (pairsId != 0) members.push_back({"KeyValuePairs", kSystemClass, 0, PairOf(value) + "[]"});
        ClassRecord(id, MapOf(value), true, members);
        b.I32(count);
        Ref(kComparerId);
        b.I32(count == 0 ? 0 : 3);
        if (pairsId != 0) Ref(pairsId);
    }
    void ComparerRecord() { ClassRecord(kComparerId, Comparer(), true, {}); }

    /// The array of n pairs; follow it with n calls of Pair.
    void Pairs(std::int32_t id, const std::string& value, std::int32_t n) {
        b.U8(7).I32(id).U8(0).I32(1).I32(n).U8(kSystemClass).Str(PairOf(value));
    }
    /// One pair, inline: its key as a new string (or, with keyRef, a reference to an earlier one), then
    /// the value written by writeValue as declared by valueDecl.
    void Pair(const std::string& value, MemberDecl valueDecl, const std::string& key,
              const std::function<void()>& writeValue, std::int32_t keyRef = 0) {
        valueDecl.name = "value";
        ClassRecord(Next(), PairOf(value), true, {{"key", kString, 0, {}}, valueDecl});
        if (keyRef != 0) Ref(keyRef);
        else String(Next(), key);
        writeValue();
    }

    /// A group whose six maps are the objects of these ids (0: null).
    void Group(std::int32_t id, const std::vector<std::int32_t>& maps) {
        std::vector<MemberDecl> members;
        const char* names[] = {"bools", "floats", "vectors", "strings", "enums", "objArrays"};
        for (int i = 0; i < 6; ++i) members.push_back({names[i], kSystemClass, 0, MapOf(GroupMapValues()[i])});
        ClassRecord(id, "EditableFieldGroup", false, members);
        for (std::int32_t map : maps) Ref(map);
    }

    /// An inline four-float value record.
    void Vector(float x, float y, float z, float w) {
        ClassRecord(Next(), "ByteSeriliazer+Vector", false,
                    {{"x", kPrimitive, kSingle, {}}, {"y", kPrimitive, kSingle, {}},
                     {"z", kPrimitive, kSingle, {}}, {"w", kPrimitive, kSingle, {}}});
        Single(x).Single(y).Single(z).Single(w);
    }
    /// An inline part-type record with its one member "value__".
    void PartType(std::int32_t value) {
        ClassRecord(Next(), "VehiclePart+PartType", false, {{"value__", kPrimitive, kInt32, {}}});
        b.I32(value);
    }
    PlatformStream& Single(float v) {
        b.I32(std::bit_cast<std::int32_t>(v));
        return *this;
    }

    /// Ids for inline records, clear of the ones a fixture picks (below 100).
    std::int32_t Next() { return next_++; }

private:
    static std::string Comparer() {
        return "System.Collections.Generic.GenericEqualityComparer`1[[" + Core("System.String") + "]]";
    }
    std::map<std::string, std::int32_t> metadata_;
    std::int32_t next_ = 100;
};

}  // namespace mod_test
