// Slot and generation table behind weak handles: maps a handle to its live object or to nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

/// A weak identity of a live object: slot index plus the slot's generation at registration. Slot 0 is
/// never used, so a zero handle is the null handle.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

/// Process-wide registry of live objects. A slot is reused only with a new generation, so a handle to a
/// freed object never resolves to a later one.
class ObjectRegistry {
public:
    static ObjectHandle Register(Object* object);
    static void Unregister(ObjectHandle handle);
    /// The object a handle names, or nullptr once it is gone.
    static Object* Resolve(ObjectHandle handle);
    /// Number of live registered objects.
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeSlots();
};

}  // namespace engine
