// The collected values of one object's editable members, keyed by member name: what a vehicle data file
// stores per part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/serialization/Nrbf.hpp"
#include "engine/serialization/OrderedMap.hpp"
#include "game/core/ByteSeriliazer.hpp"
#include "game/garage/mod/EditableField.hpp"

/// A plain serialisable record; every map starts empty and keeps its keys in the order they were added,
/// which is the order in which a written file lists them. Keys are member names, case-sensitive.
struct EditableFieldGroup {
    static constexpr const char* TypeName = "EditableFieldGroup";

    engine::OrderedMap<std::string, bool> bools;
    engine::OrderedMap<std::string, float> floats;
    /// 2-, 3- and 4-float vectors as the four-float record; missing components are 0.
    engine::OrderedMap<std::string, ByteSeriliazer::Vector> vectors;
    /// A value may be none.
    engine::OrderedMap<std::string, std::optional<std::string>> strings;
    /// Enumeration members as the name of the enumerator.
    engine::OrderedMap<std::string, std::string> enums;
    /// Object-array members: one group per element, in element order.
    engine::OrderedMap<std::string, engine::NrbfArray<EditableFieldGroup>> objArrays;

    /// Collects every marked member of owner that is not marked dontSave into this (fresh) group.
    void AddObjectFields(EditableObject& owner);
    /// Writes every member this group holds back into owner (properties through their setters); members
    /// the group lacks, and stored enumerator names the member's type does not define, are left as they are.
    void LoadObjectFields(EditableObject& owner) const;
    /// The same for the one marked member of that name; nothing when there is none or it is dontSave.
    void LoadObjectField(EditableObject& owner, std::string_view fieldName) const;

    bool operator==(const EditableFieldGroup&) const = default;

    template <class V>
    void Reflect(V& v) {
        v("bools", bools);
        v("floats", floats);
        v("vectors", vectors);
        v("strings", strings);
        v("enums", enums);
        v("objArrays", objArrays);
    }

private:
    void Collect(const EditableFieldInfo& info);
    void Load(const EditableFieldInfo& info) const;
};
