// Weak handle to an engine object that tests false once its target is destroyed.
#pragma once

#include <cassert>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace engine {

/// Untyped part of Ref<T>. Refs copied while a live object tree is cloned are recorded so that a Ref
/// pointing into the source tree is retargeted to the matching object of the copy.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : handle_(object ? object->handle() : ObjectHandle{}) {}
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;
    ~RefBase();

    ObjectHandle handle() const { return handle_; }
    Object* Resolve() const { return ObjectRegistry::Resolve(handle_); }
    /// Points this Ref at another object of the same type (used by cloning).
    void Retarget(const Object* object) { handle_ = object ? object->handle() : ObjectHandle{}; }

private:
    ObjectHandle handle_;
};

/// Keep references to game objects and components across frames only as Ref. `get()` gives the target
/// while it lives and nullptr once it is destroyed; the pointer it gives must not be kept past the call.
///
/// T may be an incomplete type where a Ref is only declared (a field in a header); it must be complete
/// where the Ref is made from a pointer or read.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine Object type");
        return static_cast<T*>(Resolve());
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target && "Ref: the target object is destroyed or was never set");
        return target;
    }
    T& operator*() const { return *operator->(); }

    /// Two Refs are equal when they name the same object, or both name no live object.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
    }
    bool operator==(const T* object) const { return get() == object; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace engine
