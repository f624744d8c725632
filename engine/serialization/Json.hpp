// Records to and from JSON text: the engine utility's style (JsonUtility) and the general object-and-map writer (JsonConvert).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"
#include "engine/serialization/Reflect.hpp"

namespace engine {

namespace json_detail {

using Json = nlohmann::ordered_json;

/// Utility: maps are skipped and absent values are written as their defaults (an absent array as []).
/// Convert: maps are JSON objects and absent values are null.
enum class Style { Utility, Convert };

/// Compact text of a document; every floating number carries a decimal point (-99.0, 0.5, 1500000.0).
std::string Dump(const Json& document);
/// The parsed document, or none when the text is not JSON.
std::optional<Json> Parse(std::string_view text);
/// A float as a JSON number holding the float's shortest exact digits; null for NaN and infinities.
Json FromFloat(float value);
/// A double as a JSON number; null for NaN and infinities.
Json FromDouble(double value);
/// An integral JSON number (or a float with an integral value) within [lo, hi].
std::optional<long long> ToInteger(const Json& value, long long lo, long long hi);

template <class T>
Json Write(const T& value, Style style);
template <class T>
bool Read(const Json& json, T& out, Style style);

template <class T>
constexpr bool kIsVectorLike = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                               std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                               std::is_same_v<T, Color>;

/// Visits each component of a math value with its JSON key.
template <class T, class F>
void ForEachComponent(T& v, F&& f) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, Color>) {
        f("r", v.r); f("g", v.g); f("b", v.b); f("a", v.a);
    } else {
        f("x", v.x);
        f("y", v.y);
        if constexpr (!std::is_same_v<std::remove_const_t<T>, Vector2>) f("z", v.z);
        if constexpr (std::is_same_v<std::remove_const_t<T>, Vector4> ||
                      std::is_same_v<std::remove_const_t<T>, Quaternion>) f("w", v.w);
    }
}

struct FieldWriter {
    Json* object;
    Style style;
    template <class F>
    void operator()(const char* key, F& field) {
        if constexpr (IsStdMap<F>::value) {
            if (style == Style::Utility) return;
        }
        (*object)[key] = Write(field, style);
    }
};

struct FieldReader {
    const Json* object;
    Style style;
    bool ok = true;
    template <class F>
    void operator()(const char* key, F& field) {
        if constexpr (IsStdMap<F>::value) {
            if (style == Style::Utility) return;
        }
        if (!ok) return;
        auto it = object->find(key);
        if (it != object->end()) ok = Read(*it, field, style);
    }
};

template <class T>
Json Write(const T& value, Style style) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FromFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return FromDouble(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (kIsVectorLike<T>) {
        Json object = Json::object();
        ForEachComponent(value, [&](const char* key, float c) { object[key] = FromFloat(c); });
        return object;
    } else if constexpr (IsStdVector<T>::value) {
        using E = typename IsStdVector<T>::Element;
        Json array = Json::array();
        for (auto&& element : value) array.push_back(Write<E>(element, style));
        return array;
    } else if constexpr (IsStdOptional<T>::value) {
        using E = typename IsStdOptional<T>::Element;
        if (value) return Write<E>(*value, style);
        return style == Style::Utility ? Write<E>(E{}, style) : Json(nullptr);
    } else if constexpr (IsSharedPtr<T>::value) {
        using E = typename IsSharedPtr<T>::Element;
        if (value) return Write<E>(*value, style);
        return style == Style::Utility ? Write<E>(E{}, style) : Json(nullptr);
    } else if constexpr (IsStdMap<T>::value) {
        static_assert(std::is_same_v<typename IsStdMap<T>::Key, std::string>, "JSON maps need text keys");
        Json object = Json::object();
        for (const auto& [key, mapped] : value) object[key] = Write(mapped, style);
        return object;
    } else if constexpr (HasReflect<T>) {
        Json object = Json::object();
        FieldWriter writer{&object, style};
        ReflectFields(value, writer);
        return object;
    } else {
        static_assert(sizeof(T) == 0, "type not supported by the JSON serialiser");
    }
}

template <class T>
bool Read(const Json& json, T& out, Style style) {
    if (json.is_null()) {
        // An absent value clears optional fields; any other field keeps what it holds.
        if constexpr (IsStdOptional<T>::value || IsSharedPtr<T>::value) out.reset();
        return true;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using I = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        auto n = ToInteger(json, static_cast<long long>(std::numeric_limits<I>::min()),
                           static_cast<long long>(std::numeric_limits<I>::max()));
        if (!n) return false;
        out = static_cast<T>(*n);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return false;
        // A number beyond the field's range is clamped to it rather than becoming infinite and
        // being written back as null.
        constexpr double largest = static_cast<double>(std::numeric_limits<T>::max());
        out = static_cast<T>(std::clamp(json.get<double>(), -largest, largest));
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (kIsVectorLike<T>) {
        if (!json.is_object()) return false;
        bool ok = true;
        ForEachComponent(out, [&](const char* key, float& c) {
            auto it = json.find(key);
            if (ok && it != json.end()) ok = Read(*it, c, style);
        });
        return ok;
    } else if constexpr (IsStdVector<T>::value) {
        using E = typename IsStdVector<T>::Element;
        if (!json.is_array()) return false;
        T result;
        for (const auto& item : json) {
            E element{};
            if (!Read(item, element, style)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStdOptional<T>::value || IsSharedPtr<T>::value) {
        using E = typename std::conditional_t<IsStdOptional<T>::value, IsStdOptional<T>, IsSharedPtr<T>>::Element;
        // A shared nested record is read into a copy, so other holders of the old one never see the change.
        E element = out ? E(*out) : E{};
        if (!Read(json, element, style)) return false;
        if constexpr (IsStdOptional<T>::value) {
            out = std::move(element);
        } else {
            out = std::make_shared<E>(std::move(element));
        }
        return true;
    } else if constexpr (IsStdMap<T>::value) {
        static_assert(std::is_same_v<typename IsStdMap<T>::Key, std::string>, "JSON maps need text keys");
        if (!json.is_object()) return false;
        T result;
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename IsStdMap<T>::Mapped mapped{};
            if (!Read(*it, mapped, style)) return false;
            result.insert_or_assign(it.key(), std::move(mapped));
        }
        out = std::move(result);
        return true;
    } else if constexpr (HasReflect<T>) {
        if (!json.is_object()) return false;
        FieldReader reader{&json, style};
        out.Reflect(reader);
        return reader.ok;
    } else {
        static_assert(sizeof(T) == 0, "type not supported by the JSON serialiser");
    }
}

/// Reads what fits: a field of the wrong type keeps its value and a list item of the wrong type is
/// left out, but a record item of a list keeps the fields that read. True when everything read.
template <class T>
bool ReadLenient(const Json& json, T& out, Style style) {
    if constexpr (kIsVectorLike<T>) {
        if (json.is_null()) return true;
        if (!json.is_object()) return false;
        bool whole = true;
        ForEachComponent(out, [&](const char* key, float& c) {
            auto it = json.find(key);
            if (it != json.end()) whole = Read(*it, c, style) && whole;
        });
        return whole;
    } else if constexpr (IsStdVector<T>::value) {
        using E = typename IsStdVector<T>::Element;
        if (!json.is_array()) return json.is_null();
        T result;
        bool whole = true;
        for (const auto& item : json) {
            E element{};
            const bool read = ReadLenient(item, element, style);
            if constexpr (HasReflect<E>) {
                if (read || item.is_object()) result.push_back(std::move(element));
            } else {
                if (read) result.push_back(std::move(element));
            }
            whole = whole && read;
        }
        out = std::move(result);
        return whole;
    } else if constexpr (HasReflect<T> && !IsStdMap<T>::value && !IsStdOptional<T>::value && !IsSharedPtr<T>::value) {
        if (json.is_null()) return true;
        if (!json.is_object()) return false;
        bool whole = true;
        auto field = [&](const char* key, auto& value) {
            using F = std::remove_reference_t<decltype(value)>;
            if constexpr (IsStdMap<F>::value) {
                if (style == Style::Utility) return;
            }
            auto it = json.find(key);
            if (it != json.end()) whole = ReadLenient(*it, value, style) && whole;
        };
        out.Reflect(field);
        return whole;
    } else {
        return Read(json, out, style);
    }
}

template <class T>
bool ReadText(const std::string& text, T& record, Style style) {
    auto document = Parse(text);
    // A bare null is no record; it would otherwise read as "nothing to change".
    if (!document || document->is_null()) return false;
    T copy = record;
    if (!Read(*document, copy, style)) return false;
    record = std::move(copy);
    return true;
}

}  // namespace json_detail

/// JSON in the engine utility's style: one object per record with its Reflect fields in declaration order,
/// lists as arrays, enums as integers, colours {r,g,b,a}, vectors {x,y,z}; maps are skipped; an absent
/// optional array is written as [] and an absent shared record as an object of its defaults.
struct JsonUtility {
    template <class T>
    static std::string ToJson(const T& record) {
        return json_detail::Dump(json_detail::Write(record, json_detail::Style::Utility));
    }

    /// Reads text into an existing record. Keys that the text lacks keep the record's values; unknown keys
    /// are ignored. Returns false, leaving the record untouched, when the text is not JSON or a value has
    /// the wrong JSON type for its field.
    template <class T>
    static bool FromJsonOverwrite(const std::string& text, T& record) {
        return json_detail::ReadText(text, record, json_detail::Style::Utility);
    }

    /// Reads what can be read of text into record (see ReadLenient): the values of the wrong JSON type
    /// are skipped and the rest kept. True when the whole text was read; text that is no JSON leaves the
    /// record untouched and gives false.
    template <class T>
    static bool FromJsonLenient(const std::string& text, T& record) {
        auto document = json_detail::Parse(text);
        if (!document || document->is_null()) return false;
        return json_detail::ReadLenient(*document, record, json_detail::Style::Utility);
    }

    /// A fresh record read from text, or none when the text is malformed.
    template <class T>
    static std::optional<T> FromJson(const std::string& text) {
        T record{};
        if (!FromJsonOverwrite(text, record)) return std::nullopt;
        return record;
    }
};

/// The general object-and-map writer: like JsonUtility, but maps with text keys are JSON objects and
/// absent optional values (arrays, shared records) are null.
struct JsonConvert {
    template <class T>
    static std::string SerializeObject(const T& value) {
        return json_detail::Dump(json_detail::Write(value, json_detail::Style::Convert));
    }

    /// The value read from text, or none when the text is malformed or does not fit T.
    template <class T>
    static std::optional<T> DeserializeObject(const std::string& text) {
        T value{};
        if (!json_detail::ReadText(text, value, json_detail::Style::Convert)) return std::nullopt;
        return value;
    }
};

}  // namespace engine
