// The game's static, synchronous event bus: components talk through messages without holding references.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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
        // The identity holds the object and the member function: the call is made from it directly.
        Add<T>(ListenerIdentity::Of(static_cast<const C*>(owner), method), &CallMember<T, C>, nullptr);
    }

    /// Registers a free handler under an explicit identity (tests and tools).
    template <class T>
    static void AddListener(const ListenerIdentity& identity, DelegateEvent<T> listener) {
        Add<T>(identity, &CallFree<T>, std::move(listener));
    }

private:
    template <class T>
    static void Add(const ListenerIdentity& identity, void (*call)(const ListenerIdentity&, const DelegateEvent<T>&, const T&),
                    DelegateEvent<T> listener) {
        CheckMessageClass<T>();
        Slot<T>& slot = slot_<T>;
        if (!slot.known) {
            slot.known = true;
            slots().push_back(&slot);
        }
        Registration<T> registration{call, identity, slot.raises, kAlive, std::move(listener)};
        // While a delivery runs the list it walks stays in place; later ones join when it ends.
        if (slot.delivering > 0) {
            slot.joining.push_back(std::make_unique<Registration<T>>(std::move(registration)));
            slot.unsettled = true;
        } else {
            slot.items.push_back(std::move(registration));
        }
        ++slot.live;
    }

    template <class T, class C>
    static void CallMember(const ListenerIdentity& identity, const DelegateEvent<T>&, const T& message) {
        void (C::*method)(const T&);
        std::memcpy(&method, identity.method.data(), sizeof(method));
        (const_cast<C*>(static_cast<const C*>(identity.object))->*method)(message);
    }

    template <class T>
    static void CallFree(const ListenerIdentity&, const DelegateEvent<T>& listener, const T& message) {
        listener(message);
    }

public:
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
        slot_<T>.RetireLast(identity);
    }

    /// Raises `message` as class T: every listener of T, in registration order.
    /// A class without listeners makes this a no-op.
    template <class T>
    static void TriggerEvent(const T& message) {
        CheckMessageClass<T>();
        Slot<T>& slot = slot_<T>;
        if (slot.delivering > 0) {
            RaiseNested(slot, message);
            return;
        }
        // Nothing was added or removed since the list settled: it is exactly this raise's list.
        const Registration<T>* registration = slot.items.data();
        const Registration<T>* const end = registration + slot.items.size();
        if (registration == end) {
            return;
        }
        // The list stays in place while the delivery runs, so it is not looked up again after each call.
        OuterDelivery<T> delivery(slot);
        for (; registration != end; ++registration) {
            registration->call(registration->identity, registration->listener, message);
        }
    }

    /// Forgets every registration of every class.
    static void RemoveAllListeners();

    /// Number of registrations for T (0 when T has no entry).
    template <class T>
    static std::size_t ListenerCount() {
        return slot_<T>.live;
    }

    /// Whether T currently has an entry; an entry exists exactly while T has a registration.
    template <class T>
    static bool HasEntry() {
        return slot_<T>.live != 0;
    }

private:
    static constexpr std::uint64_t kAlive = ~std::uint64_t{0};

    // A registration is seen by the raises numbered after addedAt and up to removedAt (the raises
    // that start while no delivery runs see every settled registration).
    template <class T>
    struct Registration {
        void (*call)(const ListenerIdentity&, const DelegateEvent<T>&, const T&);
        ListenerIdentity identity;
        std::uint64_t addedAt;
        std::uint64_t removedAt;
        /// A free handler; empty for a member function.
        DelegateEvent<T> listener;
    };

    template <class T>
    static void CallIfSeen(const Registration<T>& registration, std::uint64_t raise, const T& message) {
        if (registration.addedAt < raise && raise <= registration.removedAt) {
            registration.call(registration.identity, registration.listener, message);
        }
    }

    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void RetireAll() = 0;
    };

    // The registrations of one message class, in registration order. While a delivery runs, `items`
    // does not move (a listener may be running from it): removals only mark their entry and additions
    // wait in `joining`, each in place on the heap; both settle when the delivery ends.
    template <class T>
    struct Slot final : SlotBase {
        // What a raise reads first, on one cache line with the list.
        int delivering = 0;
        bool unsettled = false;
        bool known = false;
        std::vector<Registration<T>> items;
        std::vector<std::unique_ptr<Registration<T>>> joining;
        std::uint64_t raises = 0;
        std::size_t live = 0;

        void RetireLast(const ListenerIdentity& identity) {
            for (std::size_t i = joining.size(); i-- > 0;) {
                if (joining[i]->removedAt == kAlive && joining[i]->identity == identity) {
                    Retire(joining, i, *joining[i]);
                    return;
                }
            }
            for (std::size_t i = items.size(); i-- > 0;) {
                if (items[i].removedAt == kAlive && items[i].identity == identity) {
                    Retire(items, i, items[i]);
                    return;
                }
            }
        }

        template <class List>
        void Retire(List& list, std::size_t index, Registration<T>& registration) {
            --live;
            if (delivering == 0) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
            registration.removedAt = raises;
            unsettled = true;
        }

        void RetireAll() override {
            for (std::size_t i = joining.size(); i-- > 0;) {
                if (joining[i]->removedAt == kAlive) Retire(joining, i, *joining[i]);
            }
            for (std::size_t i = items.size(); i-- > 0;) {
                if (items[i].removedAt == kAlive) Retire(items, i, items[i]);
            }
        }

        [[gnu::noinline]] void Settle() {
            std::erase_if(items, [](const Registration<T>& r) { return r.removedAt != kAlive; });
            for (auto& registration : joining) {
                if (registration->removedAt == kAlive) items.push_back(std::move(*registration));
            }
            joining.clear();
            unsettled = false;
        }
    };

    // Marks a delivery in progress on a slot, also when a listener throws.
    template <class T>
    class Delivery {
    public:
        explicit Delivery(Slot<T>& slot) : target_(slot) { ++target_.delivering; }
        ~Delivery() {
            if (--target_.delivering == 0 && target_.unsettled) {
                target_.Settle();
            }
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        Slot<T>& target_;
    };

    // The same for a raise while none runs: the count goes from 0 to 1 and back (nested raises leave
    // it as they found it), written without reading it back, so that raises in a row do not wait on
    // each other's writes.
    template <class T>
    class OuterDelivery {
    public:
        explicit OuterDelivery(Slot<T>& slot) : target_(slot) { target_.delivering = 1; }
        ~OuterDelivery() {
            target_.delivering = 0;
            if (target_.unsettled) {
                target_.Settle();
            }
        }
        OuterDelivery(const OuterDelivery&) = delete;
        OuterDelivery& operator=(const OuterDelivery&) = delete;

    private:
        Slot<T>& target_;
    };

    // A raise inside a delivery sees the registrations made before it and not removed before it:
    // changes are stamped with the counter, and each such raise moves it on.
    template <class T>
    [[gnu::noinline]] static void RaiseNested(Slot<T>& slot, const T& message) {
        const std::uint64_t raise = ++slot.raises;
        Delivery<T> delivery(slot);
        const std::size_t count = slot.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            CallIfSeen(slot.items[i], raise, message);
        }
        const std::size_t joined = slot.joining.size();
        for (std::size_t i = 0; i < joined; ++i) {
            CallIfSeen(*slot.joining[i], raise, message);
        }
    }

    static std::vector<SlotBase*>& slots();

    // One slot per class, constant-initialised, so a raise reaches it without any lookup.
    template <class T>
    static inline Slot<T> slot_{};

    template <class T>
    static void CheckMessageClass() {
        static_assert(std::is_base_of_v<GameEvent, T>, "messages derive from GameEvent");
    }
};
