// Editable members of mod-vehicle parts: the mark, each class's table of marked members and the descriptors
// through which the groups read and write them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Vector.hpp"

class EditableObject;
class EditableFieldInfo;

/// The mark that makes a member editable; only named arguments, with these defaults. Nothing in the game
/// reads listId, min, max or multiline: they are hints for an editor of mod vehicles.
struct EditableField {
    std::optional<std::string> listId;
    float min = -100000.0f;
    float max = 100000.0f;
    /// The member is an array of objects whose own marked members are collected element by element.
    bool isObjectArray = false;
    /// The member is neither collected nor loaded.
    bool dontSave = false;
    bool multiline = false;

    /// Every marked member of the owner's class: all fields, then all properties; within each the class's
    /// own members before inherited ones, in declaration order.
    static std::vector<EditableFieldInfo> GetFields(EditableObject& owner);
    /// The marked member of that exact name, or none. A field of that name is looked for first.
    static std::optional<EditableFieldInfo> GetField(EditableObject& owner, std::string_view fieldName);
};

/// What a member holds, as far as the groups are concerned; Other is skipped both ways.
enum class EditableKind { Bool, Float, Vector2, Vector3, Vector4, String, Enum, ObjectArray, Other };

/// An enumeration type by its enumerators, for members of that type.
struct EditableEnumType {
    /// The type's name as the platform writes it ("VehiclePart+PartType").
    std::string name;
    std::vector<std::pair<std::string, int>> enumerators;

    /// The value of the enumerator with exactly that name (case-sensitive), or none.
    std::optional<int> ValueOf(std::string_view enumeratorName) const;
    /// The enumerator's name; a value no enumerator has is written as its number, as its text form is.
    std::string NameOf(int value) const;
};

/// An enumeration member's value with its type.
struct EditableEnumValue {
    const EditableEnumType* type = nullptr;
    int value = 0;
    bool operator==(const EditableEnumValue&) const = default;
};

/// A member's value as a descriptor reads and writes it. Text is none or a string; integers stand for
/// the simple types that the groups do not hold. An object array has no value here (see the descriptor).
using EditableValue = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3, engine::Vector4,
                                   std::optional<std::string>, EditableEnumValue, int>;

/// One marked member of a class: its name, kind, declared type, mark and how to reach it on an owner.
struct EditableMember {
    std::string name;
    bool isProperty = false;
    EditableKind kind = EditableKind::Other;
    /// The declared type's name ("float", "Vector3", "VehiclePart+PartType", "Gear[]").
    std::string typeName;
    /// A primitive, an enumeration or a string.
    bool simple = false;
    bool array = false;
    EditableField attr;
    const EditableEnumType* enumType = nullptr;
    std::function<EditableValue(EditableObject&)> get;
    std::function<void(EditableObject&, const EditableValue&)> set;
    /// Object arrays: the present elements, and the replacement of the whole array by n new elements made
    /// with their argument-less constructor (returned in order, to be filled).
    std::function<std::vector<EditableObject*>(EditableObject&)> elements;
    std::function<std::vector<EditableObject*>(EditableObject&, std::size_t)> replace;
};

/// The marked members of one class: its own fields and properties, and the class it derives from.
class EditableClass {
public:
    EditableClass(std::string name, const EditableClass* base) : name_(std::move(name)), base_(base) {}

    const std::string& name() const { return name_; }
    const EditableClass* base() const { return base_; }
    std::vector<EditableMember> fields;
    std::vector<EditableMember> properties;
    /// The class's "AfterAnyFieldEdited", when it has one (inherited from the base otherwise).
    std::function<void(EditableObject&)> afterAnyFieldEdited;

    /// Fields own then inherited, then properties own then inherited.
    std::vector<const EditableMember*> Members() const;
    /// The first field named so, else the first property, walking from this class to its bases.
    const EditableMember* FindField(std::string_view memberName) const;
    const EditableMember* FindProperty(std::string_view memberName) const;
    std::function<void(EditableObject&)> AfterAnyFieldEdited() const;

private:
    std::string name_;
    const EditableClass* base_;
};

/// Anything with marked members: a part, the vehicle, an element of an object array.
class EditableObject {
public:
    virtual ~EditableObject() = default;
    virtual const EditableClass& editableClass() const = 0;
    /// The object's text form; by default its class name.
    virtual std::string EditableText() const { return editableClass().name(); }
};

/// One marked member of one object, as GetFields finds it. Exactly one of field and property is set.
class EditableFieldInfo {
public:
    EditableObject* owner = nullptr;
    const EditableMember* field = nullptr;
    const EditableMember* property = nullptr;
    EditableField attr;
    /// A slot for an editor; nothing sets or calls it.
    std::function<void()> refreshEditorCallback;

    const EditableMember& member() const { return field ? *field : *property; }
    const std::string& type() const { return member().typeName; }
    EditableKind kind() const { return member().kind; }
    bool isSimple() const { return member().simple; }
    bool isEnum() const { return member().kind == EditableKind::Enum; }
    bool isObjectArray() const { return attr.isObjectArray; }
    const std::string& GetName() const { return member().name; }
    std::string GetOwnerName() const { return owner->EditableText(); }
    /// Through the getter of a property; an object array gives no value.
    EditableValue GetValue() const;
    /// Through the setter of a property; a value of another kind than the member's is ignored.
    void SetValue(const EditableValue& value) const;
    bool IsArray() const { return member().array; }
    /// Calls the owner class's "AfterAnyFieldEdited" when it has one.
    void PostEditCallback() const;
};

/// Builds the table of one class C in declaration order: list the fields, then the properties.
template <class C>
class EditableTable {
public:
    EditableTable(std::string className, const EditableClass* base) : class_(std::move(className), base) {}

    template <class T>
    EditableTable& Field(const char* name, T C::*member, EditableField mark = {}) {
        EditableMember m = Describe<T>(name, mark);
        m.get = [member](EditableObject& o) { return ToValue(Owner(o).*member); };
        m.set = [member](EditableObject& o, const EditableValue& v) { FromValue(v, Owner(o).*member); };
        class_.fields.push_back(std::move(m));
        return *this;
    }
    template <class E>
    EditableTable& EnumField(const char* name, E C::*member, const EditableEnumType& type, EditableField mark = {}) {
        class_.fields.push_back(DescribeEnum(name, member, type, mark));
        return *this;
    }
    /// A field holding an array of objects of class E (each an EditableObject); marked isObjectArray.
    template <class E>
    EditableTable& ObjectArrayField(const char* name, std::vector<E> C::*member, EditableField mark,
                                    const char* elementType) {
        static_assert(std::is_base_of_v<EditableObject, E> && std::is_default_constructible_v<E>);
        EditableMember m;
        m.name = name;
        m.kind = EditableKind::ObjectArray;
        m.typeName = std::string(elementType) + "[]";
        m.array = true;
        m.attr = mark;
        m.attr.isObjectArray = true;
        m.get = [](EditableObject&) { return EditableValue{}; };
        m.set = [](EditableObject&, const EditableValue&) {};
        m.elements = [member](EditableObject& o) {
            std::vector<EditableObject*> out;
            for (E& e : Owner(o).*member) out.push_back(&e);
            return out;
        };
        m.replace = [member](EditableObject& o, std::size_t n) {
            auto& array = Owner(o).*member;
            array = std::vector<E>(n);
            std::vector<EditableObject*> out;
            for (E& e : array) out.push_back(&e);
            return out;
        };
        class_.fields.push_back(std::move(m));
        return *this;
    }
    template <class T>
    EditableTable& Property(const char* name, T (C::*getter)() const, void (C::*setter)(T), EditableField mark = {}) {
        EditableMember m = Describe<T>(name, mark);
        m.isProperty = true;
        m.get = [getter](EditableObject& o) { return ToValue((Owner(o).*getter)()); };
        m.set = [setter](EditableObject& o, const EditableValue& v) {
            T value{};
            if (FromValue(v, value)) (Owner(o).*setter)(std::move(value));
        };
        class_.properties.push_back(std::move(m));
        return *this;
    }
    template <class E>
    EditableTable& EnumProperty(const char* name, E (C::*getter)() const, void (C::*setter)(E),
                                const EditableEnumType& type, EditableField mark = {}) {
        EditableMember m = DescribeEnum<E>(name, nullptr, type, mark);
        m.isProperty = true;
        m.get = [getter, &type](EditableObject& o) {
            return EditableValue{EditableEnumValue{&type, static_cast<int>((Owner(o).*getter)())}};
        };
        m.set = [setter](EditableObject& o, const EditableValue& v) {
            if (const auto* e = std::get_if<EditableEnumValue>(&v)) (Owner(o).*setter)(static_cast<E>(e->value));
        };
        class_.properties.push_back(std::move(m));
        return *this;
    }
    /// The class has an "AfterAnyFieldEdited" (the editing hook calls it).
    EditableTable& AfterAnyFieldEdited(void (C::*method)()) {
        class_.afterAnyFieldEdited = [method](EditableObject& o) { (Owner(o).*method)(); };
        return *this;
    }

    EditableClass Build() { return std::move(class_); }

private:
    static C& Owner(EditableObject& o) { return static_cast<C&>(o); }

    template <class T>
    static EditableMember Describe(const char* name, const EditableField& mark) {
        EditableMember m;
        m.name = name;
        m.attr = mark;
        if constexpr (std::is_same_v<T, bool>) {
            m.kind = EditableKind::Bool, m.typeName = "bool", m.simple = true;
        } else if constexpr (std::is_same_v<T, float>) {
            m.kind = EditableKind::Float, m.typeName = "float", m.simple = true;
        } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            m.kind = EditableKind::Vector2, m.typeName = "Vector2";
        } else if constexpr (std::is_same_v<T, engine::Vector3>) {
            m.kind = EditableKind::Vector3, m.typeName = "Vector3";
        } else if constexpr (std::is_same_v<T, engine::Vector4>) {
            m.kind = EditableKind::Vector4, m.typeName = "Vector4";
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
            m.kind = EditableKind::String, m.typeName = "string", m.simple = true;
        } else {
            static_assert(std::is_same_v<T, int>, "an editable member of another type is an int standing for it");
            m.kind = EditableKind::Other, m.typeName = "int", m.simple = true;
        }
        return m;
    }

    template <class E>
    static EditableMember DescribeEnum(const char* name, E C::*member, const EditableEnumType& type,
                                       const EditableField& mark) {
        static_assert(std::is_enum_v<E>);
        EditableMember m;
        m.name = name;
        m.attr = mark;
        m.kind = EditableKind::Enum;
        m.typeName = type.name;
        m.simple = true;
        m.enumType = &type;
        if (member) {
            m.get = [member, &type](EditableObject& o) {
                return EditableValue{EditableEnumValue{&type, static_cast<int>(Owner(o).*member)}};
            };
            m.set = [member](EditableObject& o, const EditableValue& v) {
                if (const auto* e = std::get_if<EditableEnumValue>(&v)) Owner(o).*member = static_cast<E>(e->value);
            };
        }
        return m;
    }

    template <class T>
    static EditableValue ToValue(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) return EditableValue{std::optional<std::string>(value)};
        else return EditableValue{value};
    }
    template <class T>
    static bool FromValue(const EditableValue& v, T& out) {
        if constexpr (std::is_same_v<T, std::string>) {
            // A string member cannot be none; none stores the empty text.
            const auto* text = std::get_if<std::optional<std::string>>(&v);
            if (text) out = text->value_or(std::string());
            return text != nullptr;
        } else {
            const T* p = std::get_if<T>(&v);
            if (p) out = *p;
            return p != nullptr;
        }
    }

    EditableClass class_;
};
