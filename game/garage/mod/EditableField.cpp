/*
 * Looks up marked members and binds them to one object. The class tables form a chain that is
 * walked from the derived class through base_ to null. GetFields and GetField start at the owner's
 * table and wrap what they find with Describe; the descriptor then reads and writes through the
 * member's get and set. A descriptor holds plain pointers to the owner and the table's member, so
 * both must outlive it.
 */
#include "game/garage/mod/EditableField.hpp"

std::optional<int> EditableEnumType::ValueOf(std::string_view enumeratorName) const {
    for (const auto& [name, value] : enumerators)
        if (name == enumeratorName) return value;
    return std::nullopt;
}

std::string EditableEnumType::NameOf(int value) const {
    // When two enumerators share a value, the first one listed gives the name.
    for (const auto& [name, v] : enumerators)
        if (v == value) return name;
    return std::to_string(value);
}

std::vector<const EditableMember*> EditableClass::Members() const {
    std::vector<const EditableMember*> out;
    for (const EditableClass* c = this; c; c = c->base_)
        for (const auto& m : c->fields) out.push_back(&m);
    // A second walk puts the properties behind the fields of the whole chain: for D derived from B
    // the order is D's fields, B's fields, D's properties, B's properties.
    for (const EditableClass* c = this; c; c = c->base_)
        for (const auto& m : c->properties) out.push_back(&m);
    return out;
}

const EditableMember* EditableClass::FindField(std::string_view memberName) const {
    for (const EditableClass* c = this; c; c = c->base_)
        for (const auto& m : c->fields)
            if (m.name == memberName) return &m;
    return nullptr;
}

const EditableMember* EditableClass::FindProperty(std::string_view memberName) const {
    for (const EditableClass* c = this; c; c = c->base_)
        for (const auto& m : c->properties)
            if (m.name == memberName) return &m;
    return nullptr;
}

// The nearest class with a hook supplies it, and hooks of its bases are not run as well. An empty
// function means that the chain has none.
std::function<void(EditableObject&)> EditableClass::AfterAnyFieldEdited() const {
    for (const EditableClass* c = this; c; c = c->base_)
        if (c->afterAnyFieldEdited) return c->afterAnyFieldEdited;
    return {};
}

namespace {

EditableFieldInfo Describe(EditableObject& owner, const EditableMember& member) {
    EditableFieldInfo info;
    info.owner = &owner;
    (member.isProperty ? info.property : info.field) = &member;
    info.attr = member.attr;
    return info;
}

}  // namespace

std::vector<EditableFieldInfo> EditableField::GetFields(EditableObject& owner) {
    std::vector<EditableFieldInfo> out;
    for (const EditableMember* member : owner.editableClass().Members()) out.push_back(Describe(owner, *member));
    return out;
}

std::optional<EditableFieldInfo> EditableField::GetField(EditableObject& owner, std::string_view fieldName) {
    // The tables list marked members only, so an unmarked field of the name never hides a marked property.
    const EditableClass& table = owner.editableClass();
    // The whole chain is searched for a field first, so an inherited field wins over the class's
    // own property of the same name.
    const EditableMember* member = table.FindField(fieldName);
    if (!member) member = table.FindProperty(fieldName);
    if (!member) return std::nullopt;
    return Describe(owner, *member);
}

EditableValue EditableFieldInfo::GetValue() const { return member().get(*owner); }

void EditableFieldInfo::SetValue(const EditableValue& value) const { member().set(*owner, value); }

// SetValue does not run the hook, so code that edits a member calls this after the change.
void EditableFieldInfo::PostEditCallback() const {
    if (auto hook = owner->editableClass().AfterAnyFieldEdited()) hook(*owner);
}
