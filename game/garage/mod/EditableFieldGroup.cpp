/*
 * Copies an object's editable members into maps split by value type and keyed by member name, and
 * writes them back later. Both directions walk the descriptors from EditableField::GetFields:
 * Collect picks a map by the member's kind and Load searches that same map, so a kind added to one
 * switch must be added to the other. Object arrays recurse, with each element getting a group of
 * its own that is filled and loaded through the same public methods.
 */
#include "game/garage/mod/EditableFieldGroup.hpp"

#include <variant>

void EditableFieldGroup::AddObjectFields(EditableObject& owner) {
    for (const EditableFieldInfo& info : EditableField::GetFields(owner)) Collect(info);
}

void EditableFieldGroup::LoadObjectFields(EditableObject& owner) const {
    for (const EditableFieldInfo& info : EditableField::GetFields(owner)) Load(info);
}

void EditableFieldGroup::LoadObjectField(EditableObject& owner, std::string_view fieldName) const {
    if (auto info = EditableField::GetField(owner, fieldName)) Load(*info);
}

void EditableFieldGroup::Collect(const EditableFieldInfo& info) {
    if (info.attr.dontSave) return;
    const std::string& name = info.GetName();
    if (info.isObjectArray()) {
        const auto& member = info.member();
        if (!member.elements) return;
        std::vector<EditableObject*> elements = member.elements(*info.owner);
        // An empty array gets no entry, so a later Load finds nothing under its name and leaves
        // the target's array as it is.
        if (elements.empty()) return;
        engine::NrbfArray<EditableFieldGroup> groups(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) groups[i].AddObjectFields(*elements[i]);
        objArrays.emplace(name, std::move(groups));
        return;
    }
    const EditableValue value = info.GetValue();
    switch (info.kind()) {
        case EditableKind::Enum:
            // Stored by name rather than by number: renumbering an enumeration keeps stored data
            // readable, while renaming an enumerator makes Load skip it.
            if (const auto* e = std::get_if<EditableEnumValue>(&value)) enums.emplace(name, e->type->NameOf(e->value));
            return;
        case EditableKind::Bool: bools.emplace(name, std::get<bool>(value)); return;
        case EditableKind::Float: floats.emplace(name, std::get<float>(value)); return;
        case EditableKind::String: strings.emplace(name, std::get<std::optional<std::string>>(value)); return;
        // All three vector widths share one map. A Vector2 of (1, 2) is held as (1, 2, 0, 0), and
        // the width is not recorded.
        case EditableKind::Vector2: vectors.emplace(name, ByteSeriliazer::Vector(std::get<engine::Vector2>(value))); return;
        case EditableKind::Vector3: vectors.emplace(name, ByteSeriliazer::Vector(std::get<engine::Vector3>(value))); return;
        case EditableKind::Vector4: vectors.emplace(name, ByteSeriliazer::Vector(std::get<engine::Vector4>(value))); return;
        default: return;
    }
}

void EditableFieldGroup::Load(const EditableFieldInfo& info) const {
    if (info.attr.dontSave) return;
    const std::string& name = info.GetName();
    if (info.isObjectArray()) {
        auto stored = objArrays.find(name);
        const auto& member = info.member();
        if (stored == objArrays.end() || !member.replace) return;
        // The array is replaced whole: new elements from their constructor, each loaded from its group.
        std::vector<EditableObject*> elements = member.replace(*info.owner, stored->second.size());
        // Group i belongs to element i, as Collect laid them out. The loop is bounded by what
        // replace returned, so replace must not return more elements than it was asked for.
        for (std::size_t i = 0; i < elements.size(); ++i) stored->second[i].LoadObjectFields(*elements[i]);
        return;
    }
    switch (info.kind()) {
        case EditableKind::Enum: {
            auto stored = enums.find(name);
            if (stored == enums.end()) return;
            const EditableEnumType* type = info.member().enumType;
            if (auto value = type->ValueOf(stored->second)) info.SetValue(EditableEnumValue{type, *value});
            return;
        }
        case EditableKind::Bool:
            if (auto it = bools.find(name); it != bools.end()) info.SetValue(it->second);
            return;
        case EditableKind::Float:
            if (auto it = floats.find(name); it != floats.end()) info.SetValue(it->second);
            return;
        case EditableKind::String:
            if (auto it = strings.find(name); it != strings.end()) info.SetValue(it->second);
            return;
        case EditableKind::Vector2:
        case EditableKind::Vector3:
        case EditableKind::Vector4: {
            auto it = vectors.find(name);
            if (it == vectors.end()) return;
            const ByteSeriliazer::Vector& v = it->second;
            // The member's present kind decides how many components are read, so a record stored
            // from a Vector3 still loads into a Vector2 member, without its z.
            if (info.kind() == EditableKind::Vector2) info.SetValue(engine::Vector2(v.x, v.y));
            else if (info.kind() == EditableKind::Vector3) info.SetValue(engine::Vector3(v.x, v.y, v.z));
            else info.SetValue(engine::Vector4(v.x, v.y, v.z, v.w));
            return;
        }
        default: return;
    }
}
