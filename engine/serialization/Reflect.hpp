// Field-visiting convention shared by the serialisers: records list their stored fields with a Reflect member.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// A record lists its stored fields, in declaration order, with
///   template <class V> void Reflect(V& v) { v("name", name); ... }
/// The visitor is called once per field with the field's key and a reference to it. Writers call
/// Reflect through ReflectFields on a const record; they never change a field.
namespace reflect_detail {
struct ProbeVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};
}  // namespace reflect_detail

/// True for records that list their fields with a Reflect member template.
template <class T>
concept HasReflect = std::is_class_v<T> && requires(T& t, reflect_detail::ProbeVisitor& v) { t.Reflect(v); };

/// True for records that name their class for the binary format (static constexpr const char* TypeName).
template <class T>
concept HasTypeName = requires {
    { T::TypeName } -> std::convertible_to<const char*>;
};

/// Calls record.Reflect(visitor) on a record seen as const by the caller. Writers use this; the visitor
/// must only read the fields it is given.
template <class T, class V>
void ReflectFields(const T& record, V& visitor) {
    const_cast<T&>(record).Reflect(visitor);
}

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsStdMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsStdMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};

/// Plain integer-like and floating field types (bool included, char types excluded).
template <class T>
concept ReflectScalar = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, long long> ||
                        std::is_same_v<T, float> || std::is_same_v<T, double>;

}  // namespace engine
