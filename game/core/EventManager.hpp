// The game's static, synchronous event bus: components talk through messages without holding references.
#pragma once

#include <array>
#include <deque>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/GameEvent.hpp"

/// Identity of one listener, used to find it again on removal. Two listeners are equal when
/// they call the same member function on the same object; a free handler (tests, tools) is
/// identified by an object pointer of the caller's choice alone.
struct ListenerIdentity {
    /// Room for a member-function pointer; the Itanium ABI needs two words.
    static constexpr std::size_t MethodBytes = 2 * sizeof(void*);

    const void* object = nullptr;
    std::array<unsigned char, MethodBytes> method{};

    /// Identity of a free handler: the object alone (no member function).
    static ListenerIdentity Of(const void* object) {
        ListenerIdentity id;
        id.object = object;
        return id;
    }

    /// Identity of `object->*method`: the object pointer and the bytes of the member-function pointer.
    template <class C, class M>
    static ListenerIdentity Of(const C* object, M C::*method) {
        static_assert(sizeof(method) <= MethodBytes, "member-function pointer larger than expected");
        ListenerIdentity id;
        id.object = object;
        std::memcpy(id.method.data(), &method, sizeof(method));
        return id;
    }

    friend bool operator==(const ListenerIdentity&, const ListenerIdentity&) = default;
};

/// Static event bus keyed by the exact message class named by the raiser.
///
/// Listeners of a class are called in registration order, synchronously, on the raiser's thread
/// (the main thread; there is no lock). A raise walks the list registered when it began: listeners
/// added or removed during a delivery take effect from the next raise. An exception thrown by a
/// listener ends the delivery and propagates to the raiser.
///
/// Lifetime: the bus stores raw owner pointers. An owner removes its listeners before it goes
/// (conventionally in OnDisable/OnDestroy). Because a delivery in progress still calls the
/// listeners it started with, an owner must not be freed during a delivery that includes it;
/// the engine's deferred Destroy guarantees this, DestroyImmediate inside a listener does not.
class EventManager {
public:
    /// The listener type: a function taking one message of class T.
    template <class T>
    using DelegateEvent = std::function<void(const T&)>;

    /// Registers `owner->method` for messages of class T; it is called after every earlier
    /// registration. Registering the same listener twice makes it run twice per raise.
    template <class T, class C>
    static void AddListener(std::type_identity_t<C>* owner, void (C::*method)(const T&)) {
        AddListener<T>(ListenerIdentity::Of(static_cast<const C*>(owner), method),
                       [owner, method](const T& message) { (owner->*method)(message); });
    }

    /// Registers a free handler under an explicit identity (tests and tools).
    template <class T>
    static void AddListener(const ListenerIdentity& identity, DelegateEvent<T> listener) {
        CheckMessageClass<T>();
        Slot<T>& slot = SlotOf<T>();
        slot.items.push_back(Registration<T>{identity, std::move(listener), slot.raises, kAlive});
        ++slot.live;
    }

    /// Removes the last registration of `owner->method` for T; nothing happens when there is none.
    template <class T, class C>
    static void RemoveListener(std::type_identity_t<C>* owner, void (C::*method)(const T&)) {
        RemoveListener<T>(ListenerIdentity::Of(static_cast<const C*>(owner), method));
    }

    /// Removes the last registration with this identity for T. The class's entry is dropped
    /// when no registration is left.
    template <class T>
    static void RemoveListener(const ListenerIdentity& identity) {
        CheckMessageClass<T>();
        Slot<T>& slot = SlotOf<T>();
        for (std::size_t i = slot.items.size(); i-- > 0;) {
            Registration<T>& registration = slot.items[i];
            if (registration.removedAt == kAlive && registration.identity == identity) {
                slot.Retire(i);
                return;
            }
        }
    }

    /// Raises `message` as class T: every listener of T, in registration order.
    /// A class without listeners makes this a no-op.
    template <class T>
    static void TriggerEvent(const T& message) {
        CheckMessageClass<T>();
        Slot<T>& slot = SlotOf<T>();
        const std::size_t count = slot.items.size();
        if (count == 0) {
            return;
        }
        // This raise sees the registrations made before it and not removed before it.
        const std::uint64_t raise = ++slot.raises;
        Delivery<T> delivery(slot);
        for (std::size_t i = 0; i < count; ++i) {
            const Registration<T>& registration = slot.items[i];
            if (registration.addedAt < raise && raise <= registration.removedAt) {
                registration.listener(message);
            }
        }
    }

    /// Forgets every registration of every class.
    static void RemoveAllListeners();

    /// Number of registrations for T (0 when T has no entry).
    template <class T>
    static std::size_t ListenerCount() {
        return SlotOf<T>().live;
    }

    /// Whether T currently has an entry; an entry exists exactly while T has a registration.
    template <class T>
    static bool HasEntry() {
        return SlotOf<T>().live != 0;
    }

private:
    static constexpr std::uint64_t kAlive = ~std::uint64_t{0};

    // A registration is seen by the raises numbered after addedAt and up to removedAt.
    template <class T>
    struct Registration {
        ListenerIdentity identity;
        DelegateEvent<T> listener;
        std::uint64_t addedAt;
        std::uint64_t removedAt;
    };

    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void RetireAll() = 0;
    };

    // The registrations of one message class. A deque keeps every registration in place while
    // listeners are added during a delivery; removed ones are erased once no delivery runs.
    template <class T>
    struct Slot final : SlotBase {
        std::deque<Registration<T>> items;
        std::uint64_t raises = 0;
        std::size_t live = 0;
        int delivering = 0;
        bool hasRetired = false;

        void Retire(std::size_t index) {
            --live;
            if (delivering == 0) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
            items[index].removedAt = raises;
            hasRetired = true;
        }

        void RetireAll() override {
            for (std::size_t i = items.size(); i-- > 0;) {
                if (items[i].removedAt == kAlive) {
                    Retire(i);
                }
            }
        }

        void EraseRetired() {
            std::erase_if(items, [](const Registration<T>& r) { return r.removedAt != kAlive; });
            hasRetired = false;
        }
    };

    // Marks a delivery in progress on a slot, also when a listener throws.
    template <class T>
    class Delivery {
    public:
        explicit Delivery(Slot<T>& slot) : slot_(slot) { ++slot_.delivering; }
        ~Delivery() {
            if (--slot_.delivering == 0 && slot_.hasRetired) {
                slot_.EraseRetired();
            }
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        Slot<T>& slot_;
    };

    static std::vector<SlotBase*>& slots();

    template <class T>
    static Slot<T>& SlotOf() {
        // One slot per class, found once; the registry lets RemoveAllListeners reach every slot.
        static Slot<T>& slot = *[] {
            static Slot<T> made;
            slots().push_back(&made);
            return &made;
        }();
        return slot;
    }

    template <class T>
    static void CheckMessageClass() {
        static_assert(std::is_base_of_v<GameEvent, T>, "messages derive from GameEvent");
    }
};
