// Binary object serialisation (MS-NRBF) of records, and its four-float vector record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/serialization/Nrbf.hpp"

/// Static; touches no engine object, so it may run on any thread.
class ByteSeriliazer {
public:
    ByteSeriliazer() = delete;

    /// A serialisable record of four floats holding a 2-, 3- or 4-component vector; missing
    /// components are 0.
    struct Vector {
        static constexpr const char* TypeName = "ByteSeriliazer+Vector";
        // Written inline as a value type, the way a struct member is.
        static constexpr bool IsValueType = true;

        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;

        Vector() = default;
        explicit Vector(engine::Vector2 v);
        explicit Vector(engine::Vector3 v);
        explicit Vector(engine::Vector4 v);

        /// (x, y, 0).
        engine::Vector3 AsVector2() const;
        /// (x, y, z).
        engine::Vector3 AsVector3() const;
        /// (x, y, z): like the others it gives a 3-component vector, so w is not part of it.
        engine::Vector3 AsVector4() const;

        bool operator==(const Vector&) const = default;

        template <class V> void Reflect(V& v) {
            v("x", x);
            v("y", y);
            v("z", z);
            v("w", w);
        }
    };

    /// The bytes of obj's whole object graph in MS-NRBF; T has a TypeName and a Reflect.
    template <class T>
    static std::vector<std::uint8_t> Seriliaze(const T& obj) {
        return engine::Nrbf::Serialize<T>(obj);
    }

    /// Reads one object from the start of bytes; none when the bytes cannot be read or their
    /// root is absent or not a T. Never throws.
    template <class T>
    static std::optional<T> Deseriliaze(std::span<const std::uint8_t> bytes) {
        try {
            return engine::Nrbf::Deserialize<T>(bytes);
        } catch (...) {
            return std::nullopt;
        }
    }
};
