// The object model of the binary object format: values, class objects and arrays with their declared types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::nrbf {

/// Record kinds of the format (RecordTypeEnumeration) that the reader and writer handle.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// Member and element kinds of the format (BinaryTypeEnumeration).
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive kinds of the format (PrimitiveTypeEnumeration). The reader and writer handle Boolean,
/// Int32, Int64, Single and Double values; the others are rejected as unsupported.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    /// For Primitive and PrimitiveArray.
    PrimitiveType primitive = PrimitiveType::Int32;
    /// For SystemClass and Class: the class name as written (no namespace for our classes).
    std::string className;
    /// For Class: the full name of the library that defines the class.
    std::string library;

    static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
    static TypeInfo Class(std::string name, std::string lib) { return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)}; }
    static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    bool operator==(const TypeInfo&) const = default;
};

struct ClassObject;
struct ArrayObject;

/// One value: null, a primitive, a string, a class object or an array.
struct Value {
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                              std::shared_ptr<ClassObject>, std::shared_ptr<ArrayObject>>;
    Data data;

    Value() = default;
    /// From one of the alternatives' exact types (no pointers: a text literal must not become a bool).
    template <class T>
        requires(!std::is_pointer_v<std::decay_t<T>> && std::is_constructible_v<Data, T>)
    Value(T v) : data(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    const T* As() const { return std::get_if<T>(&data); }
    const ClassObject* AsClass() const {
        auto p = std::get_if<std::shared_ptr<ClassObject>>(&data);
        return p ? p->get() : nullptr;
    }
    const ArrayObject* AsArray() const {
        auto p = std::get_if<std::shared_ptr<ArrayObject>>(&data);
        return p ? p->get() : nullptr;
    }
};

struct Member {
    std::string name;
    TypeInfo type;
    Value value;
};

/// An object of a class: its name, its library (empty for a system class) and its members in order.
struct ClassObject {
    std::string name;
    std::string library;
    /// Written inline where it is used, as value types are; otherwise written once on its own and
    /// referred to. The reader sets it for objects that were inline.
    bool valueType = false;
    std::vector<Member> members;

    /// The member of that name, or nullptr.
    const Member* Find(std::string_view memberName) const {
        for (const auto& m : members)
            if (m.name == memberName) return &m;
        return nullptr;
    }
};

/// A one-dimensional array with its element type.
struct ArrayObject {
    TypeInfo elementType;
    std::vector<Value> items;
};

}  // namespace engine::nrbf
