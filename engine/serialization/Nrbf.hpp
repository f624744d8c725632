// Records to and from the MS-NRBF binary object format, mapped through their Reflect fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/serialization/NrbfReader.hpp"
#include "engine/serialization/NrbfValue.hpp"
#include "engine/serialization/NrbfWriter.hpp"
#include "engine/serialization/OrderedMap.hpp"
#include "engine/serialization/Reflect.hpp"

namespace engine {

/// A record that the binary format writes inline, as a .NET value type (struct), declares
///   static constexpr bool IsValueType = true;
/// An enum gets a class name in the stream when an EnumTypeName(E) function is found for it by argument
/// lookup (e.g. a friend in the enclosing class returning "VehiclePart+PartType"); it is then written as
/// an object with the one member "value__", otherwise as a plain Int32.
/// A .NET array T[]: written as an array record, where a std::vector is written as the generic List.
template <class T>
struct NrbfArray : std::vector<T> {
    using std::vector<T>::vector;
};

template <class T>
struct IsNrbfArray : std::false_type {};
template <class T>
struct IsNrbfArray<NrbfArray<T>> : std::true_type {
    using Element = T;
};

template <class T>
concept NrbfValueType = requires { requires T::IsValueType; };

template <class E>
concept NrbfNamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumTypeName(e) } -> std::convertible_to<const char*>;
};

namespace nrbf_detail {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

/// Our library's full name as recorded in streams.
inline constexpr const char* kLibrary = "busgame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr const char* kMapPrefix = "System.Collections.Generic.Dictionary`2[[";
inline constexpr const char* kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[";

std::string SystemQualified(const std::string& name);
std::string ListName(const std::string& elementQualified);
std::string MapName(const std::string& keyQualified, const std::string& valueQualified);
std::string PairName(const std::string& keyQualified, const std::string& valueQualified);
std::string StringComparerName();
/// A hash table size for count entries: 0 for none, else the smallest prime of the .NET table that fits.
std::int32_t HashSizeFor(std::size_t count);
bool StartsWith(const std::string& text, const char* prefix);

/// The held type of an optional or a shared pointer; T itself otherwise.
template <class T>
struct Unwrapped {
    using type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};
template <class T>
struct Unwrapped<std::shared_ptr<T>> {
    using type = T;
};

template <class T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, int>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, long long>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else return PrimitiveType::Double;
}

inline const char* PrimitiveSystemName(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean: return "System.Boolean";
        case PrimitiveType::Int32: return "System.Int32";
        case PrimitiveType::Int64: return "System.Int64";
        case PrimitiveType::Single: return "System.Single";
        default: return "System.Double";
    }
}

/// The assembly-qualified name of an array of E: the element's name with "[]", then its library.
template <class E>
std::string ArrayQualifiedName() {
    using U = typename Unwrapped<E>::type;
    if constexpr (ReflectScalar<U>) {
        return SystemQualified(std::string(PrimitiveSystemName(PrimitiveOf<U>())) + "[]");
    } else if constexpr (std::is_same_v<U, std::string>) {
        return SystemQualified("System.String[]");
    } else {
        static_assert(HasTypeName<U>, "an array written by the binary format holds scalars, text or records");
        return std::string(U::TypeName) + "[], " + kLibrary;
    }
}

/// The assembly-qualified name used inside generic class names.
template <class T>
std::string QualifiedName() {
    using U = typename Unwrapped<T>::type;
    if constexpr (!std::is_same_v<U, T>) {
        return QualifiedName<U>();
    } else if constexpr (ReflectScalar<T>) {
        return SystemQualified(PrimitiveSystemName(PrimitiveOf<T>()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return SystemQualified("System.String");
    } else if constexpr (NrbfNamedEnum<T>) {
        return std::string(EnumTypeName(T{})) + ", " + kLibrary;
    } else if constexpr (std::is_enum_v<T>) {
        return SystemQualified("System.Int32");
    } else if constexpr (IsNrbfArray<T>::value) {
        return ArrayQualifiedName<typename IsNrbfArray<T>::Element>();
    } else if constexpr (IsStdVector<T>::value) {
        return SystemQualified(ListName(QualifiedName<typename IsStdVector<T>::Element>()));
    } else if constexpr (IsStdMap<T>::value) {
        return SystemQualified(MapName(QualifiedName<typename IsStdMap<T>::Key>(),
                                       QualifiedName<typename IsStdMap<T>::Mapped>()));
    } else {
        static_assert(HasTypeName<T>, "a record written by the binary format needs a TypeName");
        return std::string(T::TypeName) + ", " + kLibrary;
    }
}

template <class E>
TypeInfo ArrayMemberType();

/// The declared type of a member (or an array element) of static type T.
template <class T>
TypeInfo MemberType() {
    using U = typename Unwrapped<T>::type;
    if constexpr (!std::is_same_v<U, T>) {
        return MemberType<U>();
    } else if constexpr (ReflectScalar<T>) {
        return TypeInfo::Primitive(PrimitiveOf<T>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return TypeInfo::String();
    } else if constexpr (NrbfNamedEnum<T>) {
        return TypeInfo::Class(EnumTypeName(T{}), kLibrary);
    } else if constexpr (std::is_enum_v<T>) {
        return TypeInfo::Primitive(PrimitiveType::Int32);
    } else if constexpr (IsNrbfArray<T>::value) {
        return ArrayMemberType<typename IsNrbfArray<T>::Element>();
    } else if constexpr (IsStdVector<T>::value) {
        return TypeInfo::SystemClass(ListName(QualifiedName<typename IsStdVector<T>::Element>()));
    } else if constexpr (IsStdMap<T>::value) {
        return TypeInfo::SystemClass(MapName(QualifiedName<typename IsStdMap<T>::Key>(),
                                             QualifiedName<typename IsStdMap<T>::Mapped>()));
    } else {
        static_assert(HasTypeName<T>, "a record written by the binary format needs a TypeName");
        return TypeInfo::Class(T::TypeName, kLibrary);
    }
}

/// The declared type of an array member whose elements have static type E (the _items of a list).
template <class E>
TypeInfo ArrayMemberType() {
    TypeInfo element = MemberType<E>();
    switch (element.binaryType) {
        case nrbf::BinaryType::Primitive: return TypeInfo::PrimitiveArray(element.primitive);
        case nrbf::BinaryType::String: return TypeInfo::StringArray();
        default: element.className += "[]"; return element;
    }
}

template <class T>
Value ToValue(const T& value);

struct MemberCollector {
    ClassObject* object;
    template <class F>
    void operator()(const char* key, F& field) {
        object->members.push_back({key, MemberType<F>(), ToValue(field)});
    }
};

template <class E, class Range>
Value ListValue(const Range& range) {
    auto items = std::make_shared<ArrayObject>();
    items->elementType = MemberType<E>();
    for (auto&& element : range) items->items.push_back(ToValue<E>(element));
    auto list = std::make_shared<ClassObject>();
    list->name = ListName(QualifiedName<E>());
    list->members.push_back({"_items", ArrayMemberType<E>(), Value(items)});
    list->members.push_back({"_size", TypeInfo::Primitive(PrimitiveType::Int32), Value(static_cast<std::int32_t>(items->items.size()))});
    list->members.push_back({"_version", TypeInfo::Primitive(PrimitiveType::Int32), Value(std::int32_t{0})});
    return Value(list);
}

template <class M>
Value MapValue(const M& map) {
    using K = typename IsStdMap<M>::Key;
    using V = typename IsStdMap<M>::Mapped;
    static_assert(std::is_same_v<K, std::string>, "binary maps need text keys");
    const std::string keyName = QualifiedName<K>(), valueName = QualifiedName<V>();
    auto object = std::make_shared<ClassObject>();
    object->name = MapName(keyName, valueName);
    auto comparer = std::make_shared<ClassObject>();
    comparer->name = StringComparerName();
    object->members.push_back({"Version", TypeInfo::Primitive(PrimitiveType::Int32), Value(static_cast<std::int32_t>(map.size()))});
    object->members.push_back({"Comparer", TypeInfo::SystemClass(comparer->name), Value(comparer)});
    object->members.push_back({"HashSize", TypeInfo::Primitive(PrimitiveType::Int32), Value(HashSizeFor(map.size()))});
    if (map.empty()) return Value(object);
    auto pairs = std::make_shared<ArrayObject>();
    pairs->elementType = TypeInfo::SystemClass(PairName(keyName, valueName));
    for (const auto& [key, mapped] : map) {
        auto pair = std::make_shared<ClassObject>();
        pair->name = pairs->elementType.className;
        pair->valueType = true;
        pair->members.push_back({"key", MemberType<K>(), ToValue(key)});
        pair->members.push_back({"value", MemberType<V>(), ToValue(mapped)});
        pairs->items.push_back(Value(pair));
    }
    object->members.push_back({"KeyValuePairs", TypeInfo::SystemClass(pairs->elementType.className + "[]"), Value(pairs)});
    return Value(object);
}

template <class T>
Value ToValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, int>) {
        return Value(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, long long>) {
        return Value(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        auto number = Value(static_cast<std::int32_t>(value));
        if constexpr (NrbfNamedEnum<T>) {
            auto object = std::make_shared<ClassObject>();
            object->name = EnumTypeName(value);
            object->library = kLibrary;
            object->valueType = true;
            object->members.push_back({"value__", TypeInfo::Primitive(PrimitiveType::Int32), number});
            return Value(object);
        }
        return number;
    } else if constexpr (IsStdOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? ToValue(*value) : Value();
    } else if constexpr (IsNrbfArray<T>::value) {
        using E = typename IsNrbfArray<T>::Element;
        auto items = std::make_shared<ArrayObject>();
        items->elementType = MemberType<E>();
        for (const auto& element : value) items->items.push_back(ToValue<E>(element));
        return Value(items);
    } else if constexpr (IsStdVector<T>::value) {
        return ListValue<typename IsStdVector<T>::Element>(value);
    } else if constexpr (IsStdMap<T>::value) {
        return MapValue(value);
    } else {
        static_assert(HasReflect<T> && HasTypeName<T>, "type not supported by the binary format");
        auto object = std::make_shared<ClassObject>();
        object->name = T::TypeName;
        object->library = kLibrary;
        object->valueType = NrbfValueType<T>;
        MemberCollector collector{object.get()};
        ReflectFields(value, collector);
        return Value(object);
    }
}

template <class T>
bool FromValue(const Value& value, T& out);
template <class T>
bool ReadContainer(const Value& value, T& out);

struct MemberReader {
    const ClassObject* object;
    bool ok = true;
    template <class F>
    void operator()(const char* key, F& field) {
        if (!ok) return;
        // Members the stream lacks keep the record's values; unknown members are ignored.
        if (const nrbf::Member* m = object->Find(key)) ok = FromValue(m->value, field);
    }
};

/// The elements of a list object, or of a bare array.
const std::vector<Value>* ListItems(const Value& value, std::size_t& count);
/// Collects the key-value pair objects of a map object (none for a map that never held entries); false
/// when value is not a map or a pair lacks its text key or its value.
bool MapPairs(const Value& value, std::vector<const ClassObject*>& pairs);

template <class T>
bool FromValue(const Value& value, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        const T* p = value.As<T>();
        if (p) out = *p;
        return p != nullptr;
    } else if constexpr (std::is_same_v<T, int>) {
        const std::int32_t* p = value.As<std::int32_t>();
        if (p) out = *p;
        return p != nullptr;
    } else if constexpr (std::is_same_v<T, long long>) {
        const std::int64_t* p = value.As<std::int64_t>();
        if (p) out = *p;
        return p != nullptr;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A null text member reads as empty: our fields have no "no text".
        if (value.IsNull()) { out.clear(); return true; }
        const std::string* p = value.As<std::string>();
        if (p) out = *p;
        return p != nullptr;
    } else if constexpr (std::is_enum_v<T>) {
        const Value* number = &value;
        if (const ClassObject* object = value.AsClass()) {
            if constexpr (NrbfNamedEnum<T>) {
                if (object->name != EnumTypeName(T{})) return false;
            }
            const nrbf::Member* m = object->Find("value__");
            if (!m) return false;
            number = &m->value;
        }
        const std::int32_t* p = number->As<std::int32_t>();
        if (p) out = static_cast<T>(*p);
        return p != nullptr;
    } else if constexpr (IsStdOptional<T>::value || IsSharedPtr<T>::value) {
        if (value.IsNull()) { out.reset(); return true; }
        typename Unwrapped<T>::type element{};
        if (!FromValue(value, element)) return false;
        if constexpr (IsStdOptional<T>::value) out = std::move(element);
        else out = std::make_shared<typename Unwrapped<T>::type>(std::move(element));
        return true;
    } else if constexpr (IsStdVector<T>::value || IsNrbfArray<T>::value || IsStdMap<T>::value) {
        // A null list, array or map (a .NET field never assigned) reads as empty.
        if (value.IsNull()) { out.clear(); return true; }
        return ReadContainer(value, out);
    } else {
        static_assert(HasReflect<T> && HasTypeName<T>, "type not supported by the binary format");
        const ClassObject* object = value.AsClass();
        if (!object || object->name != T::TypeName) return false;
        MemberReader reader{object};
        out.Reflect(reader);
        return reader.ok;
    }
}

template <class T>
bool ReadContainer(const Value& value, T& out) {
    if constexpr (IsStdVector<T>::value || IsNrbfArray<T>::value) {
        std::size_t count = 0;
        const std::vector<Value>* items = ListItems(value, count);
        if (!items) return false;
        T result;
        for (std::size_t i = 0; i < count; ++i) {
            typename T::value_type element{};
            if (!FromValue((*items)[i], element)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else {
        std::vector<const ClassObject*> pairs;
        if (!MapPairs(value, pairs)) return false;
        T result;
        for (const ClassObject* pair : pairs) {
            const std::string* key = pair->Find("key")->value.template As<std::string>();
            typename IsStdMap<T>::Mapped mapped{};
            if (!FromValue(pair->Find("value")->value, mapped)) return false;
            if (!result.emplace(*key, std::move(mapped)).second) return false;
        }
        out = std::move(result);
        return true;
    }
}

}  // namespace nrbf_detail

/// Records (with TypeName and Reflect) to and from MS-NRBF streams. Fields map as: bool, int, long long,
/// float, double to Boolean, Int32, Int64, Single, Double; text to String; nested records to classes named
/// by their TypeName; std::vector to the generic List (_items, _size, _version); std::map with text keys to
/// the generic Dictionary (Version, Comparer, HashSize, KeyValuePairs); absent optionals and shared records
/// to null. Reading also takes a bare array where a list is expected.
struct Nrbf {
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& record) {
        nrbf::Value root = nrbf_detail::ToValue(record);
        return nrbf::NrbfWriter::Write(*root.AsClass());
    }

    /// The record in bytes, or none when the bytes are not a well-formed stream (see NrbfReader), its root
    /// is not a T, or a member does not fit its field. Never fails outward.
    template <class T>
    static std::optional<T> Deserialize(std::span<const std::uint8_t> bytes) {
        auto root = nrbf::NrbfReader::Read(bytes);
        if (!root) return std::nullopt;
        nrbf::Value value(std::make_shared<nrbf::ClassObject>(std::move(*root)));
        T record{};
        if (!nrbf_detail::FromValue(value, record)) return std::nullopt;
        return record;
    }
};

}  // namespace engine
